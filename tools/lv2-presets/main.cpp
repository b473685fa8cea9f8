// Adds the factory presets to a built LV2 bundle: writes presets.ttl and
// names each preset in manifest.ttl. Run after the framework's helper has
// written the manifest; running it again leaves the bundle as it is.
//   lumaire-lv2-presets BUNDLE PLUGIN_URI

#include "Lv2PresetTurtle.h"

#include <iostream>

namespace
{
constexpr const char* manifestFileName = "manifest.ttl";

bool addToManifest (const juce::File& manifest, const Lv2PresetTurtle& turtle)
{
    const auto text = manifest.loadFileAsString();
    if (text.isEmpty())
        return false;

    const auto entries = turtle.manifestEntries();
    if (text.contains (entries))
        return true;
    return manifest.replaceWithText (text + entries);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: lumaire-lv2-presets BUNDLE PLUGIN_URI\n";
        return 2;
    }

    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const Lv2PresetTurtle turtle (argv[2]);

    if (! bundle.getChildFile (Lv2PresetTurtle::presetsFileName).replaceWithText (turtle.presetDescriptions())
        || ! addToManifest (bundle.getChildFile (manifestFileName), turtle))
    {
        std::cerr << "lumaire-lv2-presets: could not write the presets into " << bundle.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
