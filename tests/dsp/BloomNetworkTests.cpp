/*
 * Checks BloomNetwork: its coefficient tables after updateCoefficients, and its sample output
 * through harness::StandaloneNetwork, which places the network's memory between sentinel margins.
 * Output is compared exactly, either against closed forms or against reverbref::Bloom rounded once
 * to float. Further cases cover stages switched off by size, inputs ignored between processing
 * steps, the output clamp and a tail that reaches exact zero.
 */
#include "BloomNetwork.h"
#include "EngineHarness.h"
#include "ReferenceReverbs.h"
#include "ScopedFlushToZero.h"
#include "StandaloneNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using harness::margin;
using harness::sentinel;
using StandaloneBloom = harness::StandaloneNetwork<BloomNetwork>;
} // namespace

TEST (BloomNetwork, ActiveStagesAndAveragingThreshold)
{
    // Z is the expected activeStages and A the expected averagingThreshold. At dampen 0 A equals
    // Z, and at dampen 100 it is 0; at dampen 25 and size 75, 15 of 20 stages are expected to
    // average.
    const struct { double size, dampen, Z, A; } cases[] = {
        { 0.0, 25.0, 0, 0 },    { 3.0, 25.0, 0, 0 },    { 4.0, 0.0, 1, 1 },     { 75.0, 25.0, 20, 15 },
        { 75.0, 0.0, 20, 20 },  { 75.0, 100.0, 20, 0 }, { 100.0, 0.0, 27, 27 }, { 100.0, 100.0, 27, 0 },
    };
    for (const auto& c : cases)
    {
        BloomNetwork network;
        network.updateCoefficients (c.size, 65.0, c.dampen);
        // Each network is fresh, so the values depend only on the size and dampen passed here,
        // with decay held at 65.
        EXPECT_EQ (network.activeStages(), c.Z) << "size " << c.size;
        EXPECT_EQ (network.averagingThreshold(), c.A) << "size " << c.size << " dampen " << c.dampen;
    }
}

TEST (BloomNetwork, FeedbackGainSteps)
{
    // Each row pairs a decay with its expected gain, so the table shows the steps. The gain is 0
    // up to 6 and 0.0625 from 7, doubles at 13, 26 and 51, and reaches 1.0 only at 100.
    const struct { double decay, gain; } cases[] = {
        { 0, 0 },       { 6, 0 },      { 7, 0.0625 },  { 12, 0.0625 }, { 13, 0.125 }, { 25, 0.125 },
        { 26, 0.25 },   { 50, 0.25 },  { 51, 0.5 },    { 99, 0.5 },    { 100, 1.0 },
    };
    for (const auto& c : cases)
    {
        BloomNetwork network;
        network.updateCoefficients (75.0, c.decay, 25.0);
        EXPECT_EQ (network.feedbackGain(), c.gain) << "decay " << c.decay;
    }
}

TEST (BloomNetwork, StageBuffersFillTheRegion)
{
    double totalDelay = 0.0;
    for (int k = 1; k <= 26; ++k)
        totalDelay += BloomNetwork::stageDelay (k);
    EXPECT_EQ (totalDelay, 236398.0);
    // Doubling the stage delays plus one slot per stage gives 2 x (236398 + 26) = 472848, and the
    // region holds 14 slots more.
    EXPECT_EQ (2 * (totalDelay + 26), 472848.0);
    EXPECT_EQ (BloomNetwork::regionLength, 472848 + 14);

    StandaloneBloom bloom (100.0, 65.0, 25.0);
    for (int i = 0; i < margin; ++i)
    {
        EXPECT_EQ (bloom.memory[(size_t) i], sentinel);
        EXPECT_EQ (bloom.memory[bloom.memory.size() - 1 - (size_t) i], sentinel);
    }
    // prepare must zero everything between the margins and write nothing into them.
    EXPECT_TRUE (std::all_of (bloom.memory.begin() + margin, bloom.memory.end() - margin, [] (float x) { return x == 0.0f; }));
}

TEST (BloomNetwork, WithoutStagesTheOutputIsTheArcSineOfTheSine)
{
    // Z = 0: s = sin(x + fb), out = asin(s), fb = g * s for the next step.
    for (double decay : { 0.0, 60.0, 100.0 })
    {
        StandaloneBloom bloom (3.0, decay, 25.0);
        // Matches the FeedbackGainSteps table for the three decays used: 0 gives 0, 60 gives 0.5
        // and 100 gives 1.
        const double g = decay >= 100.0 ? 1.0 : decay > 50.0 ? 0.5 : 0.0;
        const auto left = reverbref::noise (5000, 3.0, 1u), right = reverbref::noise (5000, 1.0, 2u);
        double fbL = 0.0, fbR = 0.0;
        for (size_t n = 0; n < left.size(); ++n)
        {
            const double sL = std::sin (left[n] + fbL), sR = std::sin (right[n] + fbR);
            fbL = g * sL;
            fbR = g * sR;
            double uL, uR;
            bloom.process (left[n], right[n], uL, uR);
            // Exact comparison with the arc sine rounded to float once.
            ASSERT_EQ (uL, (double) (float) std::asin (sL)) << decay << " / " << n;
            ASSERT_EQ (uR, (double) (float) std::asin (sR)) << decay << " / " << n;
        }
    }
}

TEST (BloomNetwork, MatchesTheAllPassDifferenceEquations)
{
    const struct { double size, decay, dampen; int steps; } cases[] = {
        { 8.0, 60.0, 0.0, 20000 },    // Z = 2, stage 1 averaged
        { 8.0, 100.0, 100.0, 20000 }, // full feedback, no averaging
        { 75.0, 65.0, 25.0, 30000 },  // the defaults: 20 stages, 14 averaged
        { 100.0, 30.0, 50.0, 35000 }, // every stage
    };
    for (const auto& c : cases)
    {
        StandaloneBloom bloom (c.size, c.decay, c.dampen);
        reverbref::Bloom reference (c.size, c.decay, c.dampen);
        const auto left = reverbref::noise (c.steps, 1.0, 3u), right = reverbref::noise (c.steps, 0.7, 4u);
        for (int n = 0; n < c.steps; ++n)
        {
            double uL, uR, vL, vR;
            bloom.process (left[(size_t) n], right[(size_t) n], uL, uR);
            reference.step (left[(size_t) n], right[(size_t) n], vL, vR);
            ASSERT_EQ (uL, (double) (float) vL) << c.size << "/" << c.decay << "/" << c.dampen << " step " << n;
            ASSERT_EQ (uR, (double) (float) vR) << c.size << "/" << c.decay << "/" << c.dampen << " step " << n;
        }
    }
}

TEST (BloomNetwork, InactiveStagesKeepTheirContents)
{
    // Shrinking the size switches every stage off without clearing it, and
    // growing it again resumes the stages where they stopped. Without
    // feedback (decay 0) the result equals a network that never saw the
    // samples in between.
    const int steps = 6000;
    const auto noise = reverbref::noise (3 * steps, 1.0, 9u);
    StandaloneBloom switched (100.0, 0.0, 50.0), skipped (100.0, 0.0, 50.0);
    double uL, uR, vL, vR;
    for (int n = 0; n < steps; ++n)
    {
        switched.process (noise[(size_t) n], -noise[(size_t) n], uL, uR);
        skipped.process (noise[(size_t) n], -noise[(size_t) n], vL, vR);
    }
    // Snapshot of the line memory just after the margin, taken before the size is shrunk to 0.
    const std::vector<float> before (switched.memory.begin() + margin,
                                     switched.memory.begin() + margin + BloomNetwork::lineRegionLength);
    switched.network.updateCoefficients (0.0, 0.0, 50.0);
    for (int n = steps; n < 2 * steps; ++n)
        switched.process (noise[(size_t) n], -noise[(size_t) n], uL, uR);
    // With no active stages, the 6000 samples in between must leave that memory bit for bit
    // unchanged.
    EXPECT_TRUE (std::equal (before.begin(), before.end(), switched.memory.begin() + margin));

    switched.network.updateCoefficients (100.0, 0.0, 50.0);
    for (int n = 2 * steps; n < 3 * steps; ++n)
    {
        switched.process (noise[(size_t) n], -noise[(size_t) n], uL, uR);
        skipped.process (noise[(size_t) n], -noise[(size_t) n], vL, vR);
        ASSERT_EQ (uL, vL) << n;
        ASSERT_EQ (uR, vR) << n;
    }
}

TEST (BloomNetwork, InputsBetweenStepsNeverReachTheNetwork)
{
    for (double cycleLength : { 2.0, 3.0, 4.0 })
    {
        StandaloneBloom a (75.0, 65.0, 25.0, cycleLength), b (75.0, 65.0, 25.0, cycleLength);
        const auto noise = reverbref::noise (20000, 1.0, 5u), other = reverbref::noise (20000, 1.0, 6u);
        for (size_t n = 0; n < noise.size(); ++n)
        {
            // Only every cycleLength-th sample is a step: with cycleLength 3 these are n = 2, 5, 8
            // and so on. b receives different noise on all other samples, and both outputs must
            // still match at every sample.
            const bool step = (n + 1) % (size_t) cycleLength == 0;
            double aL, aR, bL, bR;
            a.process (noise[n], -noise[n], aL, aR);
            b.process (step ? noise[n] : other[n], step ? -noise[n] : -other[n], bL, bR);
            ASSERT_EQ (aL, bL) << cycleLength << " / " << n;
            ASSERT_EQ (aR, bR) << cycleLength << " / " << n;
        }
    }
}

TEST (BloomNetwork, OutputNeverExceedsAQuarterTurn)
{
    // Full feedback through unaveraged stages drives the chain beyond +-1;
    // the clamp before the arc sine holds the output at +-pi/2.
    StandaloneBloom bloom (15.0, 100.0, 100.0); // Z = 4
    const auto noise = reverbref::noise (60000, 4.0, 7u);
    double peak = 0.0;
    for (size_t n = 0; n < noise.size(); ++n)
    {
        double uL, uR;
        bloom.process (noise[n], -noise[n], uL, uR);
        peak = std::max ({ peak, std::abs (uL), std::abs (uR) });
    }
    // The peak is exactly pi/2 rounded to float, so the clamp is reached and not just approached.
    EXPECT_EQ (peak, (double) (float) (reverbref::pi / 2));
}

TEST (BloomNetwork, SilenceAfterATailIsExactlySilent)
{
    // Flushing denormals to zero lets the decaying tail reach exact zero instead of lingering at
    // tiny values.
    ScopedFlushToZero flushToZero;
    StandaloneBloom bloom (4.0, 0.0, 0.0); // one stage, halving every 4179 steps
    const int burst = 4410, total = 20 * 44100;
    const auto noise = reverbref::noise (burst, 1.0, 8u);
    int lastSound = -1;
    for (int n = 0; n < total; ++n)
    {
        double uL, uR;
        bloom.process (n < burst ? noise[(size_t) n] : 0.0, n < burst ? noise[(size_t) n] : 0.0, uL, uR);
        if (uL != 0.0 || uR != 0.0)
            lastSound = n;
    }
    // The tail must outlast the burst, yet fall to exact silence more than two seconds before the
    // 20-second run ends.
    EXPECT_GT (lastSound, burst);
    EXPECT_LT (lastSound, total - 2 * 44100);
}
