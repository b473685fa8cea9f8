/*
 * Tests the engine as a whole: how slider inputs are numbered, stored and turned into derived
 * values by slider(), how processBlock treats channel counts and empty blocks, how the reverb type
 * selects a network, and that prepare and reset bring it to a state equal to a fresh engine.
 * Several tests look into the engine's shared sample memory through getLayout and
 * SampleMemoryLayout::index to see which lines have been written. The calls run in the order
 * prepare, then setSliderInput followed by slider for each change, then processBlock.
 */
#include "EngineHarness.h"
#include "LumaireVerbDSP.h"
#include "ReferenceStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

using harness::preparedEngine;

namespace
{
// Scans length floats starting at the memory index of base. Any nonzero value means something has
// been written into that line.
bool regionHoldsSound (const LumaireVerbDSP& dsp, double base, double length)
{
    const float* start = dsp.getMemory().data() + SampleMemoryLayout::index (base);
    return std::any_of (start, start + (size_t) length, [] (float x) { return x != 0.0f; });
}
} // namespace

TEST (LumaireVerbDSP, PrepareLoadsTheBuiltInDefaults)
{
    auto dsp = preparedEngine (44100.0);
    // Defaults in slider-input order, 1 to 14. Input 1 is 45, giving a chorus wet share of 0.45.
    // Input 3 is 375 ms, giving 16538 samples at 44100 Hz. Input 14 is 50, giving a reverb mix
    // target of 0.5.
    const double defaults[] = { 45, 30, 375, 26, 50, 0, 75, 65, 25, 0, 140, 10, 100, 50 };
    for (int number = 1; number <= LumaireVerbDSP::numSliderInputs; ++number)
        EXPECT_EQ (dsp->getSliderInput (number), defaults[number - 1]) << "slider input " << number;

    // and derived from them
    EXPECT_EQ (dsp->getChorus().wetShare(), 0.45);
    EXPECT_EQ (dsp->getDelay().delaySamples(), 16538.0);
    EXPECT_EQ (dsp->getControls().reverbMixTarget(), 0.5);
}

TEST (LumaireVerbDSP, SliderInputsAreNumberedInSliderOrder)
{
    LumaireVerbDSP dsp;
    for (int number = 1; number <= LumaireVerbDSP::numSliderInputs; ++number)
        dsp.setSliderInput (number, 100.0 + number);
    // Numbers outside 1 to numSliderInputs are dropped without touching any stored input, and
    // getSliderInput reports 0 for them.
    dsp.setSliderInput (0, -1.0);  // ignored
    dsp.setSliderInput (15, -1.0); // ignored
    for (int number = 1; number <= LumaireVerbDSP::numSliderInputs; ++number)
        EXPECT_EQ (dsp.getSliderInput (number), 100.0 + number);
    EXPECT_EQ (dsp.getSliderInput (0), 0.0);
    EXPECT_EQ (dsp.getSliderInput (15), 0.0);
    // Pins the numbering: chorusEQ is input 5 and reverbMix is input 14, the last one accepted.
    EXPECT_EQ (LumaireVerbDSP::chorusEQ, 5);
    EXPECT_EQ (LumaireVerbDSP::reverbMix, 14);
}

TEST (LumaireVerbDSP, SliderDerivesTheEngineValues)
{
    auto dsp = preparedEngine (96000.0);
    // One sample at 96000 Hz, where the cycle length is 2, leaves the counter at 1. The final
    // check shows that slider() returns it to 0.
    harness::run (*dsp, { std::vector<float> (1), std::vector<float> (1) }); // the cycle stands at 1 of 2
    ASSERT_EQ (dsp->getCycle().counter(), 1.0);
    // Worked values: a delay time of 250 ms at 96000 Hz gives 24000 samples, a pre-delay of 10 ms
    // gives 960, a width of -100 gives factor -1 with no crossfeed, and reverb type 1 selects
    // bloom.
    const double inputs[] = { 12, 34, 250, 56, 78, 1, 10, 20, 30, 10, 300, 20, -100, 90 };
    for (int number = 1; number <= LumaireVerbDSP::numSliderInputs; ++number)
        dsp->setSliderInput (number, inputs[number - 1]);
    dsp->slider();

    EXPECT_EQ (dsp->getChorus().wetShare(), 12 * 0.01);
    EXPECT_EQ (dsp->getControls().delayMixTarget(), 34 * 0.01);
    EXPECT_EQ (dsp->getDelay().delaySamples(), 24000.0);
    EXPECT_EQ (dsp->getControls().delayFeedbackTarget(), 56 * 0.01);
    EXPECT_EQ (dsp->getChorus().tiltPosition(), 78 * 0.01);
    EXPECT_EQ (dsp->selectedNetwork(), ReverbType::bloom);
    EXPECT_EQ (dsp->getFrame().preDelaySamples(), 960.0);
    // Both filter coefficients are scaled by 1 / sqrt(96000 / 44100), about 0.678, so the rate
    // ratio enters as a square root. With these inputs the high-pass base is 0.047 and the
    // low-pass base is 1.
    EXPECT_NEAR (dsp->getFrame().highPassCoefficient(), 0.047 / std::sqrt (96000.0 / 44100.0), 1e-15);
    EXPECT_NEAR (dsp->getFrame().lowPassCoefficient(), 1.0 / std::sqrt (96000.0 / 44100.0), 1e-15);
    EXPECT_EQ (dsp->getFrame().widthFactor(), -1.0);
    EXPECT_EQ (dsp->getFrame().widthCrossfeed(), 0.0);
    EXPECT_EQ (dsp->getControls().reverbMixTarget(), 90 * 0.01);
    EXPECT_EQ (dsp->getCycle().counter(), 0.0);
}

TEST (LumaireVerbDSP, CycleLengthFollowsThePreparedRate)
{
    // Every case agrees with the rate divided by 44100, rounded down, with a floor of 1. For
    // example, 144000 / 44100 = 3.27 gives 3, and 22050 gives 1.
    const struct { double sr, length; } cases[] = {
        { 22050.0, 1.0 }, { 44100.0, 1.0 }, { 48000.0, 1.0 }, { 88200.0, 2.0 },
        { 96000.0, 2.0 }, { 144000.0, 3.0 }, { 176400.0, 4.0 }, { 192000.0, 4.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (preparedEngine (c.sr)->getCycle().length(), c.length) << c.sr;
}

TEST (LumaireVerbDSP, SmoothersReachSixtyThreePercentAfterSixteenMilliseconds)
{
    for (double sr : { 44100.0, 48000.0, 96000.0 })
    {
        // The smoothed controls start at 0 after prepare even though slider() has set their
        // targets, so their rise from 0 can be measured.
        auto dsp = preparedEngine (sr, { { LumaireVerbDSP::delayMix, 40.0 },
                                         { LumaireVerbDSP::delayFeedback, 80.0 },
                                         { LumaireVerbDSP::reverbMix, 60.0 } });
        const auto& controls = dsp->getControls();
        EXPECT_EQ (controls.reverbMix(), 0.0);
        EXPECT_EQ (controls.delayMix(), 0.0);
        EXPECT_EQ (controls.delayFeedback(), 0.0);

        // A one-pole smoother with a 10 Hz corner has a time constant of 1 / (2 pi 10) = 15.9 ms.
        // At 44100 Hz that is 702 samples, after which the value has covered 1 - e^-1, about 63.2
        // percent, of the way to its target.
        const int samples = (int) std::lround (sr / (2.0 * reference::pi * 10.0)); // one time constant, 15.9 ms
        harness::run (*dsp, { std::vector<float> ((size_t) samples), std::vector<float> ((size_t) samples) });

        const double share = 1.0 - std::exp (-1.0);
        // Dividing by each target (0.6, 0.4, 0.8) gives the fraction covered. The 2e-3 margin
        // absorbs rounding the time constant to a whole sample count.
        EXPECT_NEAR (controls.reverbMix() / 0.6, share, 2e-3) << sr;
        EXPECT_NEAR (controls.delayMix() / 0.4, share, 2e-3) << sr;
        EXPECT_NEAR (controls.delayFeedback() / 0.8, share, 2e-3) << sr;
    }
}

TEST (LumaireVerbDSP, SingleChannelBlockKeepsTheRightOutput)
{
    const auto input = reference::noise (3000, 0.5f, 7);
    auto stereo = preparedEngine (44100.0);
    // The reference feeds the same noise to both sides, and the assertion confirms the engine
    // makes them differ, so the mono comparison can tell which side a single channel yields.
    const auto expected = harness::run (*stereo, { input, input });
    ASSERT_NE (expected.left, expected.right);

    auto mono = preparedEngine (44100.0);
    auto buffer = input;
    for (size_t start = 0; start < buffer.size(); start += 512)
    {
        float* channels[] = { buffer.data() + start };
        mono->processBlock (channels, 1, (int) std::min<size_t> (512, buffer.size() - start));
    }
    // With one channel, the buffer ends up holding what the right output would be for identical
    // left and right input.
    EXPECT_EQ (buffer, expected.right);
}

TEST (LumaireVerbDSP, ChannelsBeyondTheSecondAreLeftAlone)
{
    const auto left = reference::noise (2000, 0.5f, 8), right = reference::noise (2000, 0.5f, 9);
    auto twoChannel = preparedEngine (44100.0);
    const auto expected = harness::run (*twoChannel, { left, right });

    auto threeChannel = preparedEngine (44100.0);
    auto a = left, b = right, c = reference::noise (2000, 0.5f, 10);
    // The third channel is copied before processing so that any write to it by processBlock would
    // show.
    const auto untouched = c;
    float* channels[] = { a.data(), b.data(), c.data() };
    threeChannel->processBlock (channels, 3, 2000);
    EXPECT_EQ (a, expected.left);
    EXPECT_EQ (b, expected.right);
    EXPECT_EQ (c, untouched);
}

TEST (LumaireVerbDSP, EmptyBlocksChangeNothing)
{
    const harness::Stereo in { reference::noise (1001, 0.5f, 15), reference::noise (1001, 0.5f, 16) };
    // 96000 Hz gives a cycle length of 2, so blocks of 7 end with the cycle part-way through, and
    // an empty block there would show if it advanced the counter.
    auto undisturbed = preparedEngine (96000.0); // cycle length 2
    const auto expected = harness::run (*undisturbed, in, 7);

    auto dsp = preparedEngine (96000.0);
    std::vector<float> left { 0.5f }, right { -0.5f };
    float* channels[] = { left.data(), right.data() };
    // Zero channels or zero samples must leave the buffers and the cycle counter untouched.
    dsp->processBlock (channels, 0, 1); // no channel
    dsp->processBlock (channels, 2, 0); // no samples
    EXPECT_EQ (left[0], 0.5f);
    EXPECT_EQ (right[0], -0.5f);
    EXPECT_EQ (dsp->getCycle().counter(), 0.0);

    // Between the blocks of a signal, with the cycle halfway through.
    harness::Stereo out = in;
    for (int start = 0; start < 1001; start += 7)
    {
        float* block[] = { out.left.data() + start, out.right.data() + start };
        dsp->processBlock (block, 2, std::min (7, 1001 - start));
        // An empty block after every real block must not shift any state, so the output has to
        // equal the undisturbed run with the same block size.
        dsp->processBlock (block, 2, 0);
    }
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
}

TEST (LumaireVerbDSP, UnknownReverbTypePassesTheInputThrough)
{
    // 3 is out of range, and 0.5, -1 and 1.0001 lie too far from a whole number, so each selects
    // no network.
    for (double type : { 3.0, 0.5, -1.0, 1.0001 })
    {
        auto dsp = preparedEngine (44100.0, { { LumaireVerbDSP::reverbType, type } });
        const auto& layout = dsp->getLayout();
        const harness::Stereo in { reference::noise (1000, 0.5f, 11), reference::noise (1000, 0.5f, 12) };
        const auto out = harness::run (*dsp, in);
        EXPECT_EQ (out.left, in.left) << type;
        EXPECT_EQ (out.right, in.right) << type;
        EXPECT_EQ (dsp->selectedNetwork(), ReverbType::none) << type;
        // With no network the pre-delay lines stay silent while the delay and chorus lines are
        // written, so only the reverb part is skipped.
        EXPECT_FALSE (regionHoldsSound (*dsp, layout.preDelayLeftBase, layout.preDelayLineLength)) << "frame frozen";
        EXPECT_TRUE (regionHoldsSound (*dsp, layout.delayLeftBase, layout.delayLineLength)) << "the delay still runs";
        EXPECT_TRUE (regionHoldsSound (*dsp, layout.chorusALeftBase, layout.chorusLineLength)) << "the chorus still runs";
    }
}

TEST (LumaireVerbDSP, ReverbTypesWithinToleranceRunTheirBranch)
{
    using Network = ReverbType;
    // Offsets up to 9e-6 from a whole number still select that number's network, whereas the 1e-4
    // offset of 1.0001 in the previous test does not.
    const struct { double type; Network network; } cases[] = {
        { 0.0, Network::verbity2 }, { 0.000009, Network::verbity2 }, { 1.0, Network::bloom },
        { 0.999995, Network::bloom }, { 2.0, Network::dattorro }, { 2.000009, Network::dattorro },
    };
    for (const auto& c : cases)
    {
        auto dsp = preparedEngine (44100.0, { { LumaireVerbDSP::reverbType, c.type } });
        EXPECT_EQ (dsp->selectedNetwork(), c.network) << c.type;
        harness::run (*dsp, { std::vector<float> (100, 0.1f), std::vector<float> (100, 0.1f) });
        const auto& layout = dsp->getLayout();
        EXPECT_TRUE (regionHoldsSound (*dsp, layout.preDelayLeftBase, layout.preDelayLineLength)) << c.type;
    }
}

TEST (LumaireVerbDSP, OutputStaysBoundedAtLowRatesWithTheLowPassWideOpen)
{
    for (double sr : { 8000.0, 11025.0 })
        for (double type : { 0.0, 1.0, 2.0 })
        {
            auto dsp = preparedEngine (sr, { { LumaireVerbDSP::reverbType, type },
                                             { LumaireVerbDSP::lowPass, 20.0 },
                                             { LumaireVerbDSP::reverbMix, 100.0 } });
            // Alternating +0.5 and -0.5 is a tone exactly at Nyquist, with the low-pass set to 20.
            // 40000 samples is 5 s at 8000 Hz.
            harness::Stereo in { std::vector<float> (40000), std::vector<float> (40000) };
            for (size_t i = 0; i < in.left.size(); ++i)
                in.left[i] = in.right[i] = (i % 2 == 0) ? 0.5f : -0.5f; // Nyquist tone
            const auto out = harness::run (*dsp, in);
            float peak = 0.0f;
            for (size_t i = 0; i < out.left.size(); ++i)
                peak = std::max ({ peak, std::abs (out.left[i]), std::abs (out.right[i]) });
            EXPECT_TRUE (std::isfinite (peak)) << sr << " Hz, type " << type;
            // The bound of 20 only catches growth without limit; it says nothing about level.
            EXPECT_LT (peak, 20.0f) << sr << " Hz, type " << type;
        }
}

TEST (LumaireVerbDSP, PreparingAgainRestartsFromSilence)
{
    const harness::Stereo in { reference::noise (5000, 0.5f, 13), reference::noise (5000, 0.5f, 14) };
    auto fresh = preparedEngine (48000.0, { { LumaireVerbDSP::reverbType, 2.0 } });
    const auto expected = harness::run (*fresh, in);

    // This engine runs at another rate and the default type before being prepared again. The
    // second prepare has to drop its memory contents and state so that the output matches the
    // fresh engine.
    auto reused = preparedEngine (44100.0);
    harness::run (*reused, in);
    reused->prepare (48000.0);
    reused->setSliderInput (LumaireVerbDSP::reverbType, 2.0);
    reused->slider();
    const auto out = harness::run (*reused, in);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
}

// After a reset the engine sounds exactly as a new one prepared for the same
// rate with the same slider inputs, even when it had been prepared twice
// (which carries the Verbity2 write positions and random draws over) and its
// settings changed on the way.
TEST (LumaireVerbDSP, ResetSoundsLikeANewEngine)
{
    const harness::Stereo noise { reference::noise (6000, 0.5f, 21), reference::noise (6000, 0.5f, 22) };
    const harness::Stereo afterwards { reference::noise (9000, 0.5f, 23), reference::noise (9000, 0.5f, 24) };
    const harness::Stereo silence { std::vector<float> (500), std::vector<float> (500) };

    for (double type : { 0.0, 1.0, 2.0 })
        for (double sampleRate : { 44100.0, 96000.0 })
        {
            const std::initializer_list<std::pair<int, double>> settings = {
                { LumaireVerbDSP::reverbType, type }, { LumaireVerbDSP::reverbSize, 30.0 }, { LumaireVerbDSP::reverbMix, 90.0 },
                { LumaireVerbDSP::delayTime, 100.0 }, { LumaireVerbDSP::preDelay, 5.0 },
            };
            // Prepared at 48000 Hz, run, prepared again at the test rate, then each setting
            // applied with 700-sample blocks of noise in between, so that reset() faces
            // carried-over state and a ringing tail.
            auto used = preparedEngine (48000.0);
            harness::run (*used, noise);
            used->prepare (sampleRate);
            for (const auto& [number, value] : settings)
            {
                used->setSliderInput (number, value);
                used->slider();
                harness::run (*used, noise, 700);
            }
            const auto tail = harness::run (*used, silence);
            ASSERT_TRUE (std::any_of (tail.left.begin(), tail.left.end(), [] (float x) { return x != 0.0f; }))
                << "a tail before the reset";

            // reset() keeps the rate and the slider inputs. The memory comparison below checks
            // every line's contents, not just the output.
            used->reset();
            const auto out = harness::run (*used, afterwards, 300);

            auto fresh = preparedEngine (sampleRate, settings);
            const auto expected = harness::run (*fresh, afterwards, 300);
            EXPECT_EQ (out.left, expected.left) << type << " at " << sampleRate;
            EXPECT_EQ (out.right, expected.right) << type << " at " << sampleRate;
            EXPECT_TRUE (used->getMemory() == fresh->getMemory()) << type << " at " << sampleRate;
        }
}

TEST (LumaireVerbDSP, MeaninglessSampleRateKeepsThePreviousOne)
{
    // Zero, negative and NaN rates are ignored: the rate and the memory size stay those for 48000
    // Hz, and processing afterwards still runs.
    for (double rate : { 0.0, -48000.0, std::nan ("") })
    {
        auto dsp = preparedEngine (48000.0);
        dsp->prepare (rate);
        EXPECT_EQ (dsp->getSampleRate(), 48000.0) << rate;
        EXPECT_EQ (dsp->getMemory().size(), (size_t) SampleMemoryLayout::forSampleRate (48000.0).totalLength) << rate;
        harness::run (*dsp, { std::vector<float> (600, 0.25f), std::vector<float> (600, 0.25f) });
    }
}
