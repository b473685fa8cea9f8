// Runs the GoogleTest suite with the framework initialised, as a host would
// have it when it creates plug-in instances. Every processor installs its
// factory presets under the home folder, so the suite gets a home of its own.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto home = juce::File::createTempFile ("lumaire-test-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
