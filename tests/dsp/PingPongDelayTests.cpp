/*
 * Tests the ping-pong delay stage alone and inside the engine. DelayBench gives the stage two
 * one-second lines and feeds it one stereo sample at a time with fixed feedback and mix. The tests
 * check how delay time maps to samples, how the read position wraps, and that feedback moves each
 * echo to the other side. The last test compares the engine's output, with chorus and reverb
 * muted, against a reference conditioner and reference delay whose mix and feedback are smoothed
 * per sample.
 */
#include "EngineHarness.h"
#include "PingPongDelay.h"
#include "ReferenceStages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct DelayBench
{
    std::vector<float> lines;
    PingPongDelay delay;

    DelayBench (double sr, double delayMs)
    {
        // Each line holds ceil(sr) samples, one second. Both lines live in one buffer, the second
        // pointer starting n floats after the first.
        const double n = std::ceil (sr);
        lines.assign ((size_t) (2 * n), 0.0f);
        delay.prepare (lines.data(), lines.data() + (size_t) n, n, sr);
        delay.setDelayTime (delayMs);
    }

    void process (double cL, double cR, double feedback, double mix, double& oL, double& oR)
    {
        // Feedback and mix are passed as pointers to single values, which is enough for a chunk of
        // one sample.
        harness::processSample (cL, cR, oL, oR, [&] (StereoChunk& c, int n) { delay.process (c, &feedback, &mix, n); });
    }
};

// Sum of squares over [from, to), used to compare echo strength between windows and sides.
double energy (const std::vector<double>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += x[i] * x[i];
    return sum;
}
} // namespace

TEST (PingPongDelay, DelaySamplesFollowTheTimeUpToTheLine)
{
    // Every case agrees with ms * sr / 1000 rounded up and capped at the line length minus 1. For
    // example, 375 ms at 44100 Hz is 16537.5, giving 16538; 333 ms is 14685.3, giving 14686; 1000
    // ms is capped at 44099.
    const struct { double sr, ms, expected; } cases[] = {
        { 44100.0, 100.0, 4410.0 },  { 44100.0, 375.0, 16538.0 }, { 44100.0, 1000.0, 44099.0 },
        { 48000.0, 1000.0, 47999.0 }, { 96000.0, 100.0, 9600.0 }, { 44100.0, 333.0, 14686.0 },
    };
    for (const auto& c : cases)
    {
        auto dsp = harness::preparedEngine (c.sr, { { LumaireVerbDSP::delayTime, c.ms } });
        EXPECT_EQ (dsp->getDelay().delaySamples(), c.expected) << c.sr << " Hz, " << c.ms << " ms";
        EXPECT_EQ (dsp->getDelay().lineLength(), std::ceil (c.sr));
    }
}

// At the longest delay and a backward sweep the read position lies more than
// one line length behind the write position.
TEST (PingPongDelay, LongestDelayWrapsTheReadPositionTwice)
{
    const double sr = 44100.0, length = 44100.0;
    const double D = PingPongDelay::delaySamplesFor (1000.0, sr, length);
    ASSERT_EQ (D, 44099.0);
    // -0.8 * 0.001 * 44100 = -35.28 samples, the deepest point of the sweep.
    const double deepest = -0.8 * 0.001 * sr; // the sweep at 3 pi / 2
    // For writes at 0, 10 and 34, write - D + deepest lies below -length (0 - 44099 - 35.28 =
    // -44134.28), so two lengths are added. At 40 it is -44094.28, and one length is enough.
    for (double write : { 0.0, 10.0, 34.0 })
    {
        const double r = PingPongDelay::readPosition (write, D, deepest, length);
        EXPECT_EQ (r, (write - D) + deepest + 2.0 * length) << write;
        EXPECT_GE (r, 0.0) << write;
        EXPECT_LT (r, length) << write;
    }
    EXPECT_EQ (PingPongDelay::readPosition (40.0, D, deepest, length), (40.0 - D) + deepest + length);
}

TEST (PingPongDelay, FeedbackBouncesEchoesBetweenTheSides)
{
    // Four delay periods of 800 samples are rendered, enough for three echoes.
    const double sr = 8000.0; // 100 ms = 800 samples
    const size_t D = 800, length = 4 * D;
    const struct { double feedback; bool bounces; } cases[] = { { 0.0, false }, { 0.6, true } };
    for (const auto& c : cases)
    {
        DelayBench bench (sr, 100.0);
        std::vector<double> left (length), right (length);
        for (size_t i = 0; i < length; ++i)
            bench.process (i == 0 ? 1.0 : 0.0, 0.0, c.feedback, 1.0, left[i], right[i]);

        // Window k runs from 40 samples before to 100 samples after the k-th multiple of D, wide
        // enough for the sweep of the read position around the nominal delay.
        const auto window = [D] (size_t k) { return std::make_pair (k * D - 40, k * D + 100); };
        const auto [a1, b1] = window (1);
        const auto [a2, b2] = window (2);
        const auto [a3, b3] = window (3);
        const double firstEcho = energy (left, a1, b1);
        EXPECT_GT (firstEcho, 0.01);
        // The first echo of a left impulse is on the left only, for either feedback value, so any
        // energy on the right has to come through feedback.
        EXPECT_EQ (energy (right, a1, b1), 0.0);
        if (c.bounces)
        {
            EXPECT_GT (energy (right, a2, b2), 1e-3 * firstEcho) << "second echo on the right";
            EXPECT_GT (energy (right, a2, b2), 1e3 * energy (left, a2, b2));
            EXPECT_GT (energy (left, a3, b3), 1e3 * energy (right, a3, b3)) << "third echo on the left";
        }
        else
        {
            EXPECT_EQ (energy (right, 0, length), 0.0);
            // Without feedback nothing ever reaches the right, and after the first echo the left
            // stays below 1e-6 of that echo's energy.
            EXPECT_LT (energy (left, a2, length), 1e-6 * firstEcho) << "a single echo";
        }
    }
}

// With chorus level and reverb mix at 0 the engine's output is the delay
// output, the delay mix and feedback rising through their smoothers.
TEST (PingPongDelay, GoldenThroughTheEngine)
{
    const struct { double sr, ms, feedback, mix; int samples; } cases[] = {
        { 8000.0, 100.0, 60.0, 100.0, 2600 },
        { 44100.0, 100.0, 95.0, 40.0, 9500 },
        { 22050.0, 1000.0, 30.0, 70.0, 22500 },
    };
    for (const auto& c : cases)
    {
        auto dsp = harness::preparedEngine (c.sr, { { LumaireVerbDSP::chorusLevel, 0.0 },
                                                    { LumaireVerbDSP::delayTime, c.ms },
                                                    { LumaireVerbDSP::delayFeedback, c.feedback },
                                                    { LumaireVerbDSP::delayMix, c.mix },
                                                    { LumaireVerbDSP::reverbMix, 0.0 } });
        harness::Stereo in { reference::noise (c.samples, 0.5f, 3), std::vector<float> ((size_t) c.samples, 0.0f) };
        for (size_t i = 200; i < in.left.size(); ++i)
            in.left[i] = 0.0f; // a short left-only burst, then its echoes
        const auto out = harness::run (*dsp, in, 256);

        reference::Conditioner conditioner (c.sr);
        reference::DelayRef delay (c.sr, c.ms);
        // a = exp(-2 pi 10 / sr) is the one-pole at 10 Hz that the engine's smoothers are expected
        // to follow. At 44100 Hz a is about 0.998576.
        const double a = std::exp (-2.0 * reference::pi * 10.0 / c.sr);
        double mix = 0.0, feedback = 0.0;
        for (size_t i = 0; i < in.left.size(); ++i)
        {
            // Mix and feedback start at 0 and are stepped before each sample is used, which
            // matches the engine's smoothing from the very first sample.
            mix = a * mix + (1 - a) * (c.mix * 0.01);
            feedback = a * feedback + (1 - a) * (c.feedback * 0.01);
            double xL, xR, oL, oR;
            conditioner.run (in.left[i], in.right[i], xL, xR);
            delay.run (xL, xR, feedback, mix, oL, oR);
            // Exact equality with the reference rounded to float, so the engine's delay has to
            // follow the reference step for step.
            ASSERT_EQ (out.left[i], (float) oL) << c.sr << " Hz, sample " << i;
            ASSERT_EQ (out.right[i], (float) oR) << c.sr << " Hz, sample " << i;
        }
    }
}
