/*
 * Checks the processor the way a host sees it: the facts it reports (name, MIDI, buses, programs,
 * latency, tail length), that processBlock hands back the caller's floating-point mode bits as it
 * found them, and that it handles buffers of one to three channels. It also checks that two
 * instances render the same bits and that reset leaves an instance sounding exactly like a freshly
 * prepared one. Most tests build their own processor and feed it generated sines through
 * harness::renderBlocks, so every run sees the same input.
 */
#include "LumaireVerbProcessor.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <xmmintrin.h>

TEST (Processor, AnswersTheHost)
{
    LumaireVerbProcessor processor;
    EXPECT_EQ (processor.getName(), "Lumaire Verb");
    // Before any prepareToPlay the tail is the engine's figure for the built-in defaults at 44100
    // Hz, the rate the engine reports before preparation, as the last check shows.
    EXPECT_EQ (processor.getTailLengthSeconds(), LumaireVerbDSP::tailSeconds (LumaireVerbDSP::builtInDefaults, 44100.0));
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // There is a single program: selecting program 3 and renaming program 0 are both ignored, and
    // any index, in range or not, is named "Default".
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (7), "Default");
    EXPECT_EQ (processor.getNumPrograms(), 1);

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getEngine().getSampleRate(), 44100.0);
}

TEST (Processor, TailLengthFollowsTheSettingsAndTheRate)
{
    LumaireVerbProcessor processor;
    const auto set = [&] (const char* id, float value) { harness::setParameter (processor, id, value); };
    processor.prepareToPlay (48000.0, 256);
    // Read after preparing at 48 kHz, so this is the tail for the default settings at this rate.
    const double verbity2 = processor.getTailLengthSeconds();
    EXPECT_GE (verbity2, 6.0) << "longer than the decay's T30 at the defaults";

    // Set in the parameter's own units, so 1.0 is the type with index 1, which the expectations
    // below call Bloom.
    set ("reverbType", 1.0f);
    const double bloom = processor.getTailLengthSeconds();
    EXPECT_GE (bloom, 36.0);
    set ("reverbDecay", 100.0f);
    EXPECT_TRUE (std::isinf (processor.getTailLengthSeconds())) << "Bloom at full decay does not decay";
    set ("reverbMix", 0.0f);
    EXPECT_TRUE (std::isfinite (processor.getTailLengthSeconds())) << "and is not heard at a mix of 0";

    // The plate's delays are whole samples: at twice the rate its tail is half as long.
    set ("reverbMix", 100.0f);
    set ("reverbType", 2.0f);
    set ("reverbDecay", 70.0f);
    set ("delayMix", 0.0f);
    const double at48 = processor.getTailLengthSeconds();
    processor.prepareToPlay (96000.0, 256);
    // Worked bound: if the plate's tail at 48 kHz were 25.0 s, at 96 kHz it may be at most
    // ceil(12.5) + 1 = 14 s.
    EXPECT_LE (processor.getTailLengthSeconds(), std::ceil (at48 / 2.0) + 1.0);
    EXPECT_GT (at48, 20.0);
}

TEST (Processor, FlushesDenormalsOnlyWhileProcessing)
{
    LumaireVerbProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;

    const unsigned int before = _mm_getcsr();
    // The mask's bits are cleared before the call, so finding them still clear afterwards shows
    // that processBlock put back the caller's mode and did not leave its own in place.
    _mm_setcsr (before & ~0x8040u);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (_mm_getcsr() & 0x8040u, 0u);
    // Puts back the thread's original mode so that later tests run as they would alone.
    _mm_setcsr (before);
}

TEST (Processor, ProcessesOneTwoAndThreeChannelBuffers)
{
    for (int channels : { 1, 2, 3 })
    {
        LumaireVerbProcessor processor;
        processor.prepareToPlay (44100.0, 256);
        juce::AudioBuffer<float> buffer (channels, 256);
        juce::MidiBuffer midi;
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, 0.25f * std::sin (0.05f * (float) (i + 31 * ch)));
        // A copy of the input, so the third channel can be compared sample for sample and the
        // first one by magnitude.
        const juce::AudioBuffer<float> input (buffer);

        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        if (channels == 3)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (2, i), input.getSample (2, i)) << "only channels 0 and 1 change";
        EXPECT_NE (buffer.getMagnitude (0, 0, 256), input.getMagnitude (0, 0, 256));
    }
}

TEST (Processor, RendersTheSameBitsTwice)
{
    constexpr int blockSize = 100;
    const auto render = []
    {
        LumaireVerbProcessor processor;
        processor.prepareToPlay (48000.0, blockSize);
        // Five blocks of a sine on the left and a constant on the right, then silence.
        return harness::renderBlocks (processor, 50, blockSize, [] (int n, int ch)
        {
            if (n >= 5 * blockSize)
                return 0.0f;
            return ch == 0 ? 0.3f * std::sin (0.01f * (float) n) : 0.2f;
        });
    };
    const auto first = render();
    const auto second = render();
    ASSERT_EQ (first.size(), second.size());
    // memcmp compares bits, so even differences that == would miss, such as 0.0f against -0.0f,
    // fail; 50 blocks of 100 samples on two channels make 10000 floats.
    EXPECT_EQ (std::memcmp (first.data(), second.data(), first.size() * sizeof (float)), 0);
}

// A host resets when playback stops or jumps: the tail that was sounding is
// gone, and the output is exactly a newly prepared instance's, also for a
// setting changed just before the reset.
TEST (Processor, ResetSoundsLikeAFreshInstance)
{
    constexpr int blockSize = 128;
    const auto render = [] (LumaireVerbProcessor& processor, int blocks, bool silent)
    {
        // renderBlocks counts n from 0 on every call, so the 60 blocks after the reset and the
        // fresh instance's 60 blocks get exactly the same input.
        return harness::renderBlocks (processor, blocks, blockSize, [silent] (int n, int ch)
        {
            return silent ? 0.0f : 0.4f * std::sin (0.013f * (float) (n * (ch + 2)));
        });
    };
    const auto setUp = [] (LumaireVerbProcessor& processor, float type)
    {
        harness::setParameter (processor, "reverbType", type);
        harness::setParameter (processor, "reverbMix", 90.0f);
        harness::setParameter (processor, "delayTime", 100.0f);
    };

    for (float type : { 0.0f, 1.0f, 2.0f })
    {
        LumaireVerbProcessor used;
        setUp (used, type);
        // In both instances the settings are made before prepareToPlay.
        used.prepareToPlay (48000.0, blockSize);
        render (used, 40, false);
        // Changed after 40 blocks of sound and heard over only two silent blocks, so the change is
        // still recent when reset comes; the fresh instance has 40 from the start, so equality
        // shows that reset leaves no trace of the move.
        harness::setParameter (used, "reverbSize", 40.0f);
        const auto tail = render (used, 2, true);
        ASSERT_TRUE (std::any_of (tail.begin(), tail.end(), [] (float x) { return x != 0.0f; })) << "a tail before the reset";

        used.reset();
        const auto out = render (used, 60, false);

        LumaireVerbProcessor fresh;
        setUp (fresh, type);
        harness::setParameter (fresh, "reverbSize", 40.0f);
        fresh.prepareToPlay (48000.0, blockSize);
        // Vector equality compares every sample exactly, for each of the three reverb types.
        EXPECT_TRUE (out == render (fresh, 60, false)) << "reverb type " << type;
    }
}
