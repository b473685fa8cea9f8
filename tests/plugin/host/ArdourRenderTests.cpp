// Renders audio through the built VST 3 module in a real host: Ardour,
// headless, on its dummy audio back end (see render-in-ardour.sh), then reads
// the exported file back.

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int renderSeconds = 4;
constexpr double exportRate = 48000.0;

juce::File bundle()
{
    // <name>.vst3/Contents/x86_64-linux/<name>.so
    return juce::File (LUMAIRE_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

bool ardourIsInstalled() { return juce::File ("/usr/bin/ardour7-lua").existsAsFile(); }
} // namespace

TEST (ArdourHost, RendersFiniteAudibleOutputAndClosesTheSession)
{
    if (! ardourIsInstalled())
    {
        if (std::getenv ("LUMAIRE_REQUIRE_HOST_TOOLS") != nullptr)
            FAIL() << "Ardour is not installed: run scripts/setup.sh";
        GTEST_SKIP() << "Ardour is not installed: run scripts/setup.sh";
    }

    const auto work = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lumaire-ardour", "");
    juce::ChildProcess ardour;
    ASSERT_TRUE (ardour.start (juce::StringArray { "bash", LUMAIRE_ARDOUR_RENDER_SCRIPT, bundle().getFullPathName(),
                                                   work.getFullPathName(), juce::String (renderSeconds) }));
    const auto log = ardour.readAllProcessOutput();
    ASSERT_TRUE (ardour.waitForProcessToFinish (120000)) << log;
    EXPECT_EQ (ardour.getExitCode(), 0u) << log;
    EXPECT_TRUE (log.contains ("inserted Lumaire Verb")) << log;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (work.getChildFile ("export/render.wav").createInputStream().release(), true));
    ASSERT_NE (reader, nullptr) << log;
    EXPECT_EQ (reader->sampleRate, exportRate);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    ASSERT_EQ (reader->lengthInSamples, (juce::int64) (renderSeconds * exportRate));

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&audio, 0, audio.getNumSamples(), 0, true, true));

    bool finite = true;
    float peak = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int n = 0; n < audio.getNumSamples(); ++n)
        {
            const float x = audio.getSample (channel, n);
            finite = finite && std::isfinite (x);
            peak = std::max (peak, std::abs (x));
        }
    EXPECT_TRUE (finite);
    EXPECT_GT (peak, 0.01f); // the noise generator runs at -18 dBFS

    work.deleteRecursively();
}
