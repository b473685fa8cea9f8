/*
 * Tests ReverbFrame, the stage around a reverb network. On the way in it delays and high-passes
 * the dry signal; on the way out it low-passes the wet signal, applies a stereo width matrix and
 * mixes with the dry signal. Coefficient tests read values from an engine prepared by the harness.
 * Signal tests use FrameBench, which gives the frame two lines of its own and runs one sample at a
 * time. A reference model checks the whole path bit for bit around a fixed wet mapping.
 */
#include "EngineHarness.h"
#include "ReferenceStages.h"
#include "ReverbFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One vector holds both lines, each ceil(0.1 * sr) floats (4410 at 44.1 kHz); the second pointer
// is the start of the right line. The bench calls prepare before setParameters.
struct FrameBench
{
    std::vector<float> lines;
    ReverbFrame frame;

    FrameBench (double sr, double preDelayMs, double highPassHz, double lowPassKHz, double widthPercent)
    {
        const double n = std::ceil (0.1 * sr);
        lines.assign ((size_t) (2 * n), 0.0f);
        frame.prepare (lines.data(), lines.data() + (size_t) n, n, sr);
        frame.setParameters (preDelayMs, highPassHz, lowPassKHz, widthPercent);
    }

    // Feeds one dry sample through the input side and returns the delayed, high-passed result.
    void processInput (double oL, double oR, double& xL, double& xR)
    {
        StereoChunk dry, wet;
        dry.left[0] = oL;
        dry.right[0] = oR;
        frame.processInput (dry, wet, 1);
        xL = wet.left[0];
        xR = wet.right[0];
    }

    // Runs one sample through the output side. The wet chunk is filtered and mixed in place, so
    // the result is read back from it, and the mix goes in as a per-sample array of one.
    void processOutput (double uL, double uR, double oL, double oR, double mix, double& outL, double& outR)
    {
        StereoChunk dry, wet;
        wet.left[0] = uL;
        wet.right[0] = uR;
        dry.left[0] = oL;
        dry.right[0] = oR;
        frame.processOutput (wet, dry, &mix, 1);
        outL = wet.left[0];
        outR = wet.right[0];
    }
};
} // namespace

TEST (ReverbFrame, PreDelaySamplesFollowTheTimeUpToTheLine)
{
    // The expected count is the time in samples, floored and capped at the line length minus one.
    // For example, 33.3 ms at 44.1 kHz is 1468.53, giving 1468. 100 ms at 44.1 kHz would be 4410,
    // but the line holds 4410, so the result is 4409.
    const struct { double sr, ms, expected; } cases[] = {
        { 44100.0, 0.0, 0.0 },     { 48000.0, 10.0, 480.0 },  { 44100.0, 100.0, 4409.0 },
        { 48000.0, 100.0, 4799.0 }, { 96000.0, 100.0, 9599.0 }, { 44100.0, 33.3, 1468.0 },
        { 22050.0, 0.1, 2.0 },     { 192000.0, 20.0, 3840.0 },
    };
    for (const auto& c : cases)
    {
        auto dsp = harness::preparedEngine (c.sr, { { LumaireVerbDSP::preDelay, c.ms } });
        EXPECT_EQ (dsp->getFrame().preDelaySamples(), c.expected) << c.sr << " Hz, " << c.ms << " ms";
        EXPECT_EQ (dsp->getFrame().lineLength(), std::ceil (0.1 * c.sr));
    }
}

TEST (ReverbFrame, FilterCoefficientsFollowTheRate)
{
    // The high-pass coefficient scales with sqrt(44100 / sr), so halving the rate multiplies it by
    // sqrt 2. The low-pass coefficient is 1 - 0.85 * (1 - kHz / 20)^0.89145, divided by sqrt(sr /
    // 44100). For example, 10 kHz at 88.2 kHz gives (1 - 0.85 * 0.5^0.89145) / sqrt 2.
    const struct { double sr, highPassHz, h, lowPassKHz, l; } cases[] = {
        { 44100.0, 50.0, 0.0095, 20.0, 1.0 },
        { 44100.0, 300.0, 0.047, 1.0, 1.0 - 0.85 * std::pow (0.95, 0.89145) },
        { 22050.0, 300.0, 0.047 * std::sqrt (2.0), 20.0, std::sqrt (2.0) },
        { 88200.0, 140.0, 0.023 / std::sqrt (2.0), 10.0, (1.0 - 0.85 * std::pow (0.5, 0.89145)) / std::sqrt (2.0) },
        { 12000.0, 140.0, 0.023 * std::sqrt (44100.0 / 12000.0), 20.0, std::sqrt (44100.0 / 12000.0) }, // 1.917: left alone
        { 8000.0, 50.0, 0.0095 * std::sqrt (44100.0 / 8000.0), 15.0,
          (1.0 - 0.85 * std::pow (0.25, 0.89145)) * std::sqrt (44100.0 / 8000.0) }, // 1.77: left alone
    };
    for (const auto& c : cases)
    {
        auto dsp = harness::preparedEngine (c.sr, { { LumaireVerbDSP::highPass, c.highPassHz },
                                                    { LumaireVerbDSP::lowPass, c.lowPassKHz } });
        EXPECT_NEAR (dsp->getFrame().highPassCoefficient(), c.h, 1e-12) << c.sr << " Hz";
        EXPECT_NEAR (dsp->getFrame().lowPassCoefficient(), c.l, 1e-12) << c.sr << " Hz";
    }
}

TEST (ReverbFrame, LowPassThatWouldNotDecayOpensFully)
{
    // Each case makes the formula give at least 2. For example, 20 kHz at 8 kHz gives sqrt(44100 /
    // 8000), about 2.35. The coefficient must then be exactly 1, while 1.917 at 12 kHz is kept as
    // it is.
    const struct { double sr, lowPassKHz; } cases[] = { { 11025.0, 20.0 }, { 8000.0, 20.0 }, { 8000.0, 18.0 }, { 4000.0, 12.0 } };
    for (const auto& c : cases)
    {
        const double unclamped = (1.0 - 0.85 * std::pow (1.0 - c.lowPassKHz / 20.0, 0.89145)) / std::sqrt (c.sr / 44100.0);
        ASSERT_GE (unclamped, 2.0) << c.sr << " Hz, " << c.lowPassKHz << " kHz";
        EXPECT_EQ (ReverbFrame::lowPassCoefficientFor (c.lowPassKHz, c.sr), 1.0) << c.sr << " Hz, " << c.lowPassKHz << " kHz";
    }
}

TEST (ReverbFrame, WidthFactorAndCrossfeed)
{
    // W is width / 100 and S is 1 - sqrt|W|. S is 0 at plus or minus 100 %, 1 at 0 %, and 0.5 at
    // -25 % because sqrt 0.25 = 0.5. At 150 % it is negative.
    const struct { double width, W, S; } cases[] = {
        { 100.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 }, { -100.0, -1.0, 0.0 },
        { 150.0, 1.5, 1.0 - std::sqrt (1.5) }, { -25.0, -0.25, 0.5 },
    };
    for (const auto& c : cases)
    {
        auto dsp = harness::preparedEngine (44100.0, { { LumaireVerbDSP::width, c.width } });
        EXPECT_NEAR (dsp->getFrame().widthFactor(), c.W, 1e-15) << c.width;
        EXPECT_NEAR (dsp->getFrame().widthCrossfeed(), c.S, 1e-15) << c.width;
    }
}

// With the low-pass fully open (20 kHz at 44.1 kHz) the wet signal reaches the
// width matrix unchanged.
TEST (ReverbFrame, WidthMatrix)
{
    const double uL = 0.3, uR = -0.8;
    const double S150 = 1.0 - std::sqrt (1.5);
    // Each side keeps (1 - 0.3 S) of itself and adds 0.7 S of the other, and negative width swaps
    // the sides. At 0 % (S = 1) both outputs get 0.7 (uL + uR); at -100 % the channels trade
    // places.
    const struct { double width, left, right; } cases[] = {
        { 100.0, uL, uR },
        { 0.0, 0.7 * (uL + uR), 0.7 * (uR + uL) },
        { -100.0, uR, uL },
        { 150.0, (1.0 - 0.3 * S150) * uL + 0.7 * S150 * uR, (1.0 - 0.3 * S150) * uR + 0.7 * S150 * uL },
        { -150.0, (1.0 - 0.3 * S150) * uR + 0.7 * S150 * uL, (1.0 - 0.3 * S150) * uL + 0.7 * S150 * uR },
    };
    for (const auto& c : cases)
    {
        // Mix 1 with a zero dry signal leaves only the wet path in the output.
        FrameBench bench (44100.0, 0.0, 140.0, 20.0, c.width);
        double outL, outR;
        bench.processOutput (uL, uR, 0.0, 0.0, 1.0, outL, outR);
        EXPECT_NEAR (outL, c.left, 1e-15) << c.width;
        EXPECT_NEAR (outR, c.right, 1e-15) << c.width;
    }
    // Above 100 % the crossfeed is negative, so extra width subtracts part of the other side.
    EXPECT_NEAR (S150, -0.2247, 1e-4);
}

TEST (ReverbFrame, MixEndsGiveDryOrWetOnly)
{
    // At the ends the mix must be exact, with no trace of the other signal, which is why it uses
    // EXPECT_EQ rather than NEAR.
    const struct { double mix; bool wet; } cases[] = { { 0.0, false }, { 1.0, true } };
    for (const auto& c : cases)
    {
        FrameBench bench (44100.0, 0.0, 140.0, 20.0, 100.0);
        double outL, outR;
        bench.processOutput (0.25, -0.5, 0.125, 0.75, c.mix, outL, outR);
        EXPECT_EQ (outL, c.wet ? 0.25 : 0.125);
        EXPECT_EQ (outR, c.wet ? -0.5 : 0.75);
    }
}

TEST (ReverbFrame, PreDelayHoldsTheSignalBackByWholeSamples)
{
    // 1 ms at 44.1 kHz is 44.1 samples, held back by 44 whole samples.
    const struct { double sr, ms; size_t expected; } cases[] = { { 44100.0, 0.0, 0 }, { 44100.0, 1.0, 44 }, { 48000.0, 10.0, 480 } };
    for (const auto& c : cases)
    {
        FrameBench bench (c.sr, c.ms, 50.0, 20.0, 100.0);
        // The high-pass lets an impulse through as 1 - h the moment it arrives.
        const double h = bench.frame.highPassCoefficient();
        // Runs up to the sample where the impulse should appear; every earlier output must be
        // exactly 0.
        for (size_t i = 0; i <= c.expected; ++i)
        {
            double xL, xR;
            bench.processInput (i == 0 ? 1.0 : 0.0, i == 0 ? -1.0 : 0.0, xL, xR);
            EXPECT_EQ (xL, i == c.expected ? 1.0 - h : 0.0) << c.ms << " ms, sample " << i;
            EXPECT_EQ (xR, i == c.expected ? -(1.0 - h) : 0.0) << c.ms << " ms, sample " << i;
        }
    }
}

TEST (ReverbFrame, BoundedAtLowRatesWithTheLowPassWideOpen)
{
    for (double sr : { 8000.0, 11025.0 })
    {
        // At 20 kHz and these rates the unclamped low-pass coefficient passes 2. With it held at
        // 1, an alternating full-scale input must stay within 1 over 20000 samples.
        FrameBench bench (sr, 0.0, 50.0, 20.0, 100.0);
        double peak = 0.0;
        for (int i = 0; i < 20000; ++i)
        {
            const double nyquist = (i % 2 == 0) ? 1.0 : -1.0; // the frequency an undamped pole would ring at
            double outL, outR;
            bench.processOutput (nyquist, -nyquist, 0.0, 0.0, 1.0, outL, outR);
            peak = std::max ({ peak, std::abs (outL), std::abs (outR) });
        }
        EXPECT_LE (peak, 1.0) << sr;
    }
}

// Network replaced by a fixed stand-in (wet = high-pass output scaled and
// crossed) so the frame is seen alone.
TEST (ReverbFrame, GoldenAroundAStandInNetwork)
{
    // Four settings spread over rate, pre-delay, filters, width and mix. The wet input on the left
    // is 0.9 times the right input-stage output, and on the right 0.6 times the left. It is fed
    // the same way to the frame and to reference::FrameRef.
    const struct { double sr, preDelayMs, highPassHz, lowPassKHz, width, mix; } cases[] = {
        { 44100.0, 1.0, 140.0, 10.0, 100.0, 0.5 },
        { 44100.0, 0.0, 300.0, 2.5, -50.0, 1.0 },
        { 22050.0, 0.5, 50.0, 20.0, 150.0, 0.8 },
        { 96000.0, 0.2, 200.0, 15.0, 0.0, 0.3 },
    };
    for (const auto& c : cases)
    {
        FrameBench bench (c.sr, c.preDelayMs, c.highPassHz, c.lowPassKHz, c.width);
        reference::FrameRef expected (c.sr, c.preDelayMs, c.highPassHz, c.lowPassKHz, c.width);
        // Different seeds per channel, so left and right differ and a swapped channel would show.
        const auto dryL = reference::noise (64, 0.7f, 4), dryR = reference::noise (64, 0.7f, 5);
        for (size_t i = 0; i < 64; ++i)
        {
            double xL, xR, outL, outR, eL, eR, refL, refR;
            bench.processInput (dryL[i], dryR[i], xL, xR);
            bench.processOutput (0.9 * xR, 0.6 * xL, dryL[i], dryR[i], c.mix, outL, outR);
            expected.before (dryL[i], dryR[i], eL, eR);
            expected.after (0.9 * eR, 0.6 * eL, dryL[i], dryR[i], c.mix, refL, refR);
            // ASSERT_EQ needs bit-identical doubles, so reordering the frame's arithmetic breaks
            // this test even when the result barely changes.
            ASSERT_EQ (xL, eL) << c.sr << " Hz, sample " << i;
            ASSERT_EQ (xR, eR) << c.sr << " Hz, sample " << i;
            ASSERT_EQ (outL, refL) << c.sr << " Hz, sample " << i;
            ASSERT_EQ (outR, refR) << c.sr << " Hz, sample " << i;
        }
    }
}
