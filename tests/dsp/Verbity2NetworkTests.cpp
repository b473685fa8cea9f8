/*
 * Tests Verbity2Network run alone through StandaloneNetwork. It covers line lengths and
 * coefficients derived from size, decay and dampen, the layout of its 25 buffers per channel, the
 * seeding of its random draws, and its output. An impulse response is built from path weights at
 * zero decay. Longer runs are compared bit for bit with reverbref::Verbity2. The last tests cover
 * runaway input and decay to exact silence.
 */
#include "EngineHarness.h"
#include "ReferenceReverbs.h"
#include "ScopedFlushToZero.h"
#include "StandaloneNetwork.h"
#include "Verbity2Network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
using harness::margin;
using harness::sentinel;
using StandaloneVerbity2 = harness::StandaloneNetwork<Verbity2Network>;

// Per-channel impulse response at zero decay (no feedback), from the paths
// alone: the impulse enters all five first-stage lines, and each of the 5^5
// paths through the stages delivers the product of its mix weights (3 along
// its own branch, -2 across) after the sum of its lines' delays. Every value
// is a small whole number times the impulse, so the float lines hold it exactly.
std::vector<double> impulseResponseAtZeroDecay (int channel, double size, double amplitude, int steps)
{
    // One row of time steps per last-stage branch, so each output sample sums the same time index
    // across five rows.
    std::vector<double> branchSum (5 * (size_t) steps, 0.0);
    for (int path = 0; path < 5 * 5 * 5 * 5 * 5; ++path)
    {
        // Reads path as five base-5 digits, least significant first, one branch per stage; for
        // example, path 7 gives branches 2, 1, 0, 0, 0.
        int branch[5];
        for (int s = 0, p = path; s < 5; ++s, p /= 5)
            branch[s] = p % 5;
        double weight = amplitude;
        long delay = 0;
        for (int s = 0; s < 5; ++s)
        {
            if (s > 0)
                weight *= branch[s] == branch[s - 1] ? 3.0 : -2.0;
            // Each line length is floored before it is added, so path delays are whole samples.
            delay += (long) std::floor (reverbref::Verbity2::length (channel, s, branch[s], size));
        }
        // Paths that arrive at or after the last checked step are dropped.
        if (delay < steps)
            branchSum[(size_t) branch[4] * (size_t) steps + (size_t) delay] += weight;
    }
    std::vector<double> out ((size_t) steps);
    for (size_t n = 0; n < out.size(); ++n)
    {
        const auto y = [&] (size_t i) { return branchSum[i * (size_t) steps + n]; };
        // 0.0016 equals 1/625, applied to the sum over the five last-stage branches.
        out[n] = 0.0016 * (y (0) + y (1) + y (2) + y (3) + y (4));
    }
    return out;
}
} // namespace

TEST (Verbity2Network, LineLengthsAtTheSizeEnds)
{
    // At size 0 the size factor is 0.03 and at 100 it is 0.9250307. The arrays hold stage 1 and
    // stage 5 left lengths for branches 1 to 5, in whole samples.
    const struct
    {
        double size, sizeFactor;
        double stage1[5], stage5[5];
    } cases[] = {
        { 0.0, 0.03, { 150, 130, 99, 64, 20 }, { 142, 99, 70, 23, 8 } },
        { 100.0, 0.9250307, { 4627, 4022, 3073, 1980, 626 }, { 4394, 3079, 2171, 727, 259 } },
    };
    for (const auto& c : cases)
    {
        Verbity2Network network;
        network.updateCoefficients (c.size, 65.0, 25.0);
        EXPECT_NEAR (network.sizeFactor(), c.sizeFactor, 5e-8) << "size " << c.size;
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (network.leftLength (0, i), c.stage1[i]) << "size " << c.size << " branch " << i + 1;
            EXPECT_EQ (network.leftLength (4, i), c.stage5[i]) << "size " << c.size << " branch " << i + 1;
        }
    }
}

TEST (Verbity2Network, RightLengthsKeepTheirFractions)
{
    Verbity2Network network;
    network.updateCoefficients (100.0, 65.0, 25.0);
    // The right lengths are the left ones times 1.08 or 0.92, fraction kept. In the four cases
    // checked, 1.08 goes with an even stage-plus-branch index and 0.92 with an odd one.
    EXPECT_NEAR (network.rightLength (0, 0), 4997.16, 1e-9);       // 4627 x 1.08, 4998 slots
    EXPECT_NEAR (network.rightLength (0, 1), 3700.24, 1e-9);       // 4022 x 0.92
    EXPECT_NEAR (network.rightLength (1, 0), 4579 * 0.92, 1e-9);   // rows alternate their factors
    EXPECT_NEAR (network.rightLength (4, 4), 259 * 1.08, 1e-9);
}

TEST (Verbity2Network, RegenerationAndDampingBase)
{
    // Regeneration is 0 at zero decay and 0.00032 at full decay with size 0. At size 100 it is
    // scaled by 1 - 0.17672^3. The damping base rises linearly from 0.01 at dampen 0 to 0.51 at
    // 100, giving 0.135 at 25.
    const struct { double size, decay, dampen, regeneration, dampingBase; } cases[] = {
        { 0.0, 0.0, 0.0, 0.0, 0.01 },
        { 100.0, 0.0, 100.0, 0.0, 0.51 },
        { 0.0, 100.0, 25.0, 0.00032, 0.135 },
        { 100.0, 100.0, 25.0, (1.0 - 0.17672 * 0.17672 * 0.17672) * 0.00032, 0.135 }, // capped at 0.82328
    };
    for (const auto& c : cases)
    {
        Verbity2Network network;
        network.updateCoefficients (c.size, c.decay, c.dampen);
        EXPECT_NEAR (network.regeneration(), c.regeneration, 1e-15) << c.size << " / " << c.decay;
        EXPECT_NEAR (network.dampingBase(), c.dampingBase, 1e-15) << c.dampen;
    }
}

TEST (Verbity2Network, BuffersFollowEachOtherInDescendingPrimeOrder)
{
    struct Buffer { double prime; int offset; };
    std::vector<Buffer> buffers;
    for (int s = 0; s < 5; ++s)
        for (int i = 0; i < 5; ++i)
            buffers.push_back ({ Verbity2Network::basePrime (s, i), Verbity2Network::bufferOffset (s, i) });
    // Sorted by prime, largest first, so each buffer should start right after the previous one.
    std::sort (buffers.begin(), buffers.end(), [] (const Buffer& a, const Buffer& b) { return a.prime > b.prime; });

    int expectedOffset = 0;
    for (const auto& b : buffers)
    {
        EXPECT_EQ (b.offset, expectedOffset) << "prime " << b.prime;
        // Each buffer takes its prime plus 2 floats; the 25 together take 67415, and 7 more make
        // the 67422-float channel.
        expectedOffset += (int) b.prime + 2;
    }
    EXPECT_EQ (expectedOffset, 67415);
    EXPECT_EQ (Verbity2Network::channelRegionLength, expectedOffset + 7);
    EXPECT_EQ (Verbity2Network::regionLength, 134844);
}

TEST (Verbity2Network, PrepareClearsItsRegionAndSeedsTheDraws)
{
    // The sentinels in the margins must survive prepare, while everything between them is zeroed.
    StandaloneVerbity2 v (75.0, 65.0, 25.0);
    for (int i = 0; i < margin; ++i)
    {
        EXPECT_EQ (v.memory[(size_t) i], sentinel);
        EXPECT_EQ (v.memory[v.memory.size() - 1 - (size_t) i], sentinel);
    }
    EXPECT_TRUE (std::all_of (v.memory.begin() + margin, v.memory.end() - margin, [] (float x) { return x == 0.0f; }));

    // Seeding multiplies by 1/2147483647, the per-sample draws divide by it;
    // the two orders round differently for about one draw in 200.
    std::srand (1);
    // The first two rand() values after srand(1), left then right, scaled by 4294967295 /
    // 2147483647.
    const double first = std::rand(), second = std::rand();
    EXPECT_EQ (v.network.leftDraw(), first * (1.0 / 2147483647) * 4294967295);
    EXPECT_EQ (v.network.rightDraw(), second * (1.0 / 2147483647) * 4294967295);
    // Each process call takes two more rand() values, left then right, so the test draws in step
    // with the network.
    for (int sample = 0; sample < 3000; ++sample)
    {
        double uL, uR;
        v.process (0.0, 0.0, uL, uR); // every sample draws anew
        const double left = std::rand(), right = std::rand();
        ASSERT_EQ (v.network.leftDraw(), left / 2147483647 * 4294967295) << sample;
        ASSERT_EQ (v.network.rightDraw(), right / 2147483647 * 4294967295) << sample;
    }
}

TEST (Verbity2Network, ImpulseAtZeroDecayTakesEveryPathOnce)
{
    // Cycle lengths 3 and 4 run the network only on steps, so the expected response is indexed by
    // step rather than by sample.
    const struct { double size, cycleLength; } cases[] = { { 0.0, 1.0 }, { 100.0, 1.0 }, { 0.0, 3.0 }, { 0.0, 4.0 } };
    const double amplitude[2] = { 1.0, -0.5 };
    for (const auto& c : cases)
    {
        // The longer lines at size 100 push path delays far out, so many more steps are checked
        // than at size 0.
        const int steps = c.size > 50.0 ? 25000 : 800;
        const std::vector<double> expected[2] = { impulseResponseAtZeroDecay (0, c.size, amplitude[0], steps),
                                                  impulseResponseAtZeroDecay (1, c.size, amplitude[1], steps) };
        StandaloneVerbity2 v (c.size, 0.0, 40.0, c.cycleLength);
        const int n = (int) c.cycleLength;
        for (int sample = 0; sample < steps * n; ++sample)
        {
            // The impulse enters on sample n - 1, the first sample where the cycle steps; inputs
            // between steps never reach the network.
            const bool firstStep = sample == n - 1;
            double u[2];
            v.process (firstStep ? amplitude[0] : 0.0, firstStep ? amplitude[1] : 0.0, u[0], u[1]);
            if ((sample + 1) % n != 0)
                continue;
            // At a step the wet signal is the new output for n = 1 and the
            // previous one (the start of the ramp) for longer cycles.
            const int step = (sample + 1) / n - 1;
            // For n greater than 1 the output lags one step, so step k shows expected index k - 1,
            // and 0 before the first step.
            const int shown = n == 1 ? step : step - 1;
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (u[ch], shown < 0 ? 0.0 : (double) (float) expected[ch][(size_t) shown])
                    << "size " << c.size << " cycle " << n << " step " << step << " channel " << ch;
        }
    }
}

TEST (Verbity2Network, InputsBetweenStepsNeverReachTheNetwork)
{
    for (double cycleLength : { 2.0, 3.0, 4.0 })
    {
        // At full decay any input that got in would ring on, so an all-zero output shows none did.
        StandaloneVerbity2 v (0.0, 100.0, 25.0, cycleLength);
        for (int sample = 0; sample < 4000; ++sample)
        {
            const bool step = (sample + 1) % (int) cycleLength == 0;
            double uL, uR;
            // Zero on step samples and 0.9 on every other sample.
            v.process (step ? 0.0 : 0.9, step ? 0.0 : -0.9, uL, uR);
            ASSERT_EQ (uL, 0.0) << cycleLength << " / " << sample;
            ASSERT_EQ (uR, 0.0) << cycleLength << " / " << sample;
        }
    }
}

TEST (Verbity2Network, MatchesAStraightforwardReDerivation)
{
    const struct { double size, decay, dampen, amplitude; } cases[] = {
        { 75.0, 65.0, 25.0, 1.0 }, { 100.0, 100.0, 0.0, 0.5 }, { 0.0, 100.0, 100.0, 0.5 }, { 30.0, 40.0, 60.0, 1.0 },
    };
    const int length = 44100;
    for (const auto& c : cases)
    {
        const auto left = reverbref::noise (length, c.amplitude, 11u), right = reverbref::noise (length, c.amplitude, 29u);
        StandaloneVerbity2 v (c.size, c.decay, c.dampen);
        reverbref::Verbity2 reference (c.size, c.decay, c.dampen); // seeds rand() after the network did
        for (int n = 0; n < length; ++n)
        {
            double uL, uR, eL, eR;
            v.process (left[(size_t) n], right[(size_t) n], uL, uR);
            reference.step (left[(size_t) n], right[(size_t) n], eL, eR);
            // Equal, not near: the re-derivation must do the same arithmetic in the same order.
            ASSERT_EQ (uL, eL) << c.size << "/" << c.decay << "/" << c.dampen << " sample " << n;
            ASSERT_EQ (uR, eR) << c.size << "/" << c.decay << "/" << c.dampen << " sample " << n;
        }
    }
}

TEST (Verbity2Network, HotInputAtHighDecayIsCaughtAndTheTailRecovers)
{
    // Noise of four full-scale units at full decay makes the plain loop run
    // away to infinity within a second; the network empties its loop instead.
    const int hot = 44100 / 2, quiet = 2 * 44100;
    const auto left = reverbref::noise (hot, 4.0, 5u), right = reverbref::noise (hot, 4.0, 6u);

    // At size 0, full decay and no damping, the plain loop must reach a non-finite value within
    // half a second of hot noise.
    reverbref::Verbity2 plain (0.0, 100.0, 0.0);
    bool plainRanAway = false;
    for (int n = 0; n < hot && ! plainRanAway; ++n)
    {
        double eL, eR;
        plain.step (left[(size_t) n], right[(size_t) n], eL, eR);
        plainRanAway = ! std::isfinite (eL) || ! std::isfinite (eR);
    }
    EXPECT_TRUE (plainRanAway);

    StandaloneVerbity2 v (0.0, 100.0, 0.0);
    double tail = 0.0;
    for (int n = 0; n < hot + quiet; ++n)
    {
        double uL, uR;
        v.process (n < hot ? left[(size_t) n] : 0.0, n < hot ? right[(size_t) n] : 0.0, uL, uR);
        ASSERT_TRUE (std::isfinite (uL) && std::isfinite (uR)) << n;
        // The network must stay finite and below 1e4 for the whole run.
        ASSERT_LT (std::max (std::abs (uL), std::abs (uR)), 1e4) << n;
        // The last 4410 samples, a tenth of a second at 44.1 kHz, measure what is left after two
        // quiet seconds.
        if (n >= hot + quiet - 4410)
            tail = std::max ({ tail, std::abs (uL), std::abs (uR) });
    }
    EXPECT_LT (tail, 1e-3);
}

TEST (Verbity2Network, SilenceAfterATailIsExactlySilent)
{
    // Flush-to-zero lets the decaying tail reach exact zeros instead of lingering denormals.
    ScopedFlushToZero flushToZero;
    StandaloneVerbity2 v (0.0, 30.0, 25.0);
    const int burst = 4410, total = 3 * 44100;
    const auto noise = reverbref::noise (burst, 1.0, 3u);
    int lastSound = -1;
    for (int n = 0; n < total; ++n)
    {
        double uL, uR;
        v.process (n < burst ? noise[(size_t) n] : 0.0, n < burst ? -noise[(size_t) n] : 0.0, uL, uR);
        if (uL != 0.0 || uR != 0.0)
            lastSound = n;
    }
    // The tail must outlast the burst but fall to exact zero more than half a second before the
    // three seconds end.
    EXPECT_GT (lastSound, burst);
    EXPECT_LT (lastSound, total - 44100 / 2);
}
