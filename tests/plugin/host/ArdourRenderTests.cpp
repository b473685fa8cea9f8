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

// What Ardour exported, and what it printed on the way.
struct ArdourRender
{
    juce::String log;
    juce::AudioBuffer<float> audio;
};

// Renders Ardour's noise generator through the plug-in; with `bypassed` the
// plug-in is switched off with Ardour's own bypass.
void renderInArdour (bool bypassed, ArdourRender& render)
{
    const auto work = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lumaire-ardour", "");
    juce::StringArray command { "bash", LUMAIRE_ARDOUR_RENDER_SCRIPT, bundle().getFullPathName(), work.getFullPathName(),
                                juce::String (renderSeconds) };
    if (bypassed)
        command.add ("bypassed");
    juce::ChildProcess ardour;
    ASSERT_TRUE (ardour.start (command));
    render.log = ardour.readAllProcessOutput();
    ASSERT_TRUE (ardour.waitForProcessToFinish (120000)) << render.log;
    EXPECT_EQ (ardour.getExitCode(), 0u) << render.log;
    EXPECT_TRUE (render.log.contains ("inserted Lumaire Verb")) << render.log;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (work.getChildFile ("export/render.wav").createInputStream().release(), true));
    ASSERT_NE (reader, nullptr) << render.log;
    EXPECT_EQ (reader->sampleRate, exportRate);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    ASSERT_EQ (reader->lengthInSamples, (juce::int64) (renderSeconds * exportRate));

    render.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&render.audio, 0, render.audio.getNumSamples(), 0, true, true));
    work.deleteRecursively();
}

// How alike neighbouring samples of the left channel are: about 0 for the
// generator's white noise, well above it once the reverb's filters, chorus
// and echoes have coloured it.
double neighbourCorrelation (const juce::AudioBuffer<float>& audio)
{
    double product = 0.0, energy = 0.0;
    const float* left = audio.getReadPointer (0);
    for (int n = 1; n < audio.getNumSamples(); ++n)
    {
        product += (double) left[n] * left[n - 1];
        energy += (double) left[n] * left[n];
    }
    return product / energy;
}

#define SKIP_WITHOUT_ARDOUR()                                                    \
    if (! ardourIsInstalled())                                                   \
    {                                                                            \
        if (std::getenv ("LUMAIRE_REQUIRE_HOST_TOOLS") != nullptr)               \
            FAIL() << "Ardour is not installed: run scripts/setup.sh";           \
        GTEST_SKIP() << "Ardour is not installed: run scripts/setup.sh";         \
    }
} // namespace

TEST (ArdourHost, RendersFiniteAudibleOutputAndClosesTheSession)
{
    SKIP_WITHOUT_ARDOUR();
    ArdourRender render;
    renderInArdour (false, render);
    ASSERT_FALSE (HasFatalFailure());

    bool finite = true;
    float peak = 0.0f;
    for (int channel = 0; channel < render.audio.getNumChannels(); ++channel)
        for (int n = 0; n < render.audio.getNumSamples(); ++n)
        {
            const float x = render.audio.getSample (channel, n);
            finite = finite && std::isfinite (x);
            peak = std::max (peak, std::abs (x));
        }
    EXPECT_TRUE (finite);
    EXPECT_GT (peak, 0.01f); // the noise generator runs at -18 dBFS
    EXPECT_GT (neighbourCorrelation (render.audio), 0.2) << "the reverb colours the noise";
}

// Ardour's bypass button drives the plug-in's own bypass parameter: the
// plug-in keeps running (so that it can fade) and passes the noise as it came.
TEST (ArdourHost, ItsBypassButtonSwitchesThePluginsOwnBypass)
{
    SKIP_WITHOUT_ARDOUR();
    ArdourRender render;
    renderInArdour (true, render);
    ASSERT_FALSE (HasFatalFailure());

    EXPECT_TRUE (render.log.contains ("switched off; still processing: true")) << render.log;
    EXPECT_LT (std::abs (neighbourCorrelation (render.audio)), 0.02) << "the noise passes uncoloured";
}
