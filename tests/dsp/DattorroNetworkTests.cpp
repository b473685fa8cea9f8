/*
 * Checks DattorroNetwork: its coefficients and tank read delays, the knee-and-clamp curve, the
 * layout of its lines, the first output of an impulse, an exact match with reverbref::Dattorro, a
 * bounded tank under full decay, and a tail that reaches exact zero. StandaloneDattorro places the
 * network's region between sentinel margins and drives it one sample at a time through
 * harness::processSample.
 */
#include "DattorroNetwork.h"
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
// The first 1341 slots of the region, which largestTankValue skips so that it scans only what
// follows them.
constexpr int inputLinesLength = 210 + 159 + 562 + 410;

struct StandaloneDattorro
{
    std::vector<float> memory = std::vector<float> (DattorroNetwork::regionLength + 2 * margin, sentinel);
    DattorroNetwork network;

    StandaloneDattorro (double size, double decay, double dampen, double sampleRate)
    {
        network.prepare (memory.data() + margin, sampleRate);
        network.updateCoefficients (size, decay, dampen);
    }

    void process (double xL, double xR, double& uL, double& uR)
    {
        harness::processSample (xL, xR, uL, uR, [this] (StereoChunk& c, int n) { network.process (c, n); });
    }

    double largestTankValue() const
    {
        double largest = 0.0;
        for (auto it = memory.begin() + margin + inputLinesLength; it != memory.end() - margin; ++it)
            largest = std::max (largest, (double) std::abs (*it));
        return largest;
    }
};
} // namespace

TEST (DattorroNetwork, CoefficientsAndReadDelays)
{
    using L = DattorroNetwork::Line;
    // Decay gain runs linearly from 0.4 to 0.75, so decay 65 gives 0.4 + 0.35 x 0.65 = 0.6275.
    // Size 75 gives s = 0.5 + 0.5 x 0.75 = 0.875, and dampen 25 gives 0.15 + 0.4 x 0.25 = 0.25.
    const struct
    {
        double size, decay, dampen;
        double s, decayGain, damping;
        double ml, al, dl, mr, ar, dr; // read delays, the modulated ones at zero modulation
    } cases[] = {
        { 0.0, 0.0, 0.0, 0.5, 0.4, 0.15, 2250, 899, 1749, 2100, 824, 1599 },
        { 100.0, 100.0, 100.0, 1.0, 0.75, 0.55, 4499, 1799, 3499, 4199, 1649, 3199 },
        { 75.0, 65.0, 25.0, 0.875, 0.6275, 0.25, 3937, 1574, 3061, 3675, 1442, 2799 },
    };
    for (const auto& c : cases)
    {
        DattorroNetwork network;
        network.updateCoefficients (c.size, c.decay, c.dampen);
        EXPECT_DOUBLE_EQ (network.sizeScale(), c.s);
        EXPECT_DOUBLE_EQ (network.decayGain(), c.decayGain);
        EXPECT_DOUBLE_EQ (network.dampingAmount(), c.damping);
        const double expected[] = { c.ml, c.al, c.dl, c.mr, c.ar, c.dr };
        const L lines[] = { L::leftModulated, L::leftAllPass, L::leftDelay, L::rightModulated, L::rightAllPass, L::rightDelay };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (network.tankReadDelay (lines[i]), expected[i]) << "size " << c.size << " line " << i;
    }
}

TEST (DattorroNetwork, KneeAndClamp)
{
    // Up to 1 the input passes unchanged. Beyond it the knee halves the excess, so 1.5 gives 1.25
    // and 3 gives 2, and the clamp holds anything further at 2; negative inputs mirror this.
    const struct { double in, out; } cases[] = {
        { 0.5, 0.5 }, { 1.0, 1.0 }, { 1.5, 1.25 }, { 3.0, 2.0 }, { 6.0, 2.0 }, // 6 -> 3.5 by the knee
        { -0.5, -0.5 }, { -1.0, -1.0 }, { -1.5, -1.25 }, { -3.0, -2.0 }, { -6.0, -2.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DattorroNetwork::kneeAndClamp (c.in), c.out) << c.in;
}

TEST (DattorroNetwork, LinesFillTheRegion)
{
    int total = 0;
    for (int line = 0; line < DattorroNetwork::numLines; ++line)
        total += DattorroNetwork::lineLength ((DattorroNetwork::Line) line);
    EXPECT_EQ (total, 20191);
    // The lines sum to exactly the region, with no slot left between or after them.
    EXPECT_EQ (DattorroNetwork::regionLength, total);

    StandaloneDattorro plate (75.0, 65.0, 25.0, 44100.0);
    for (int i = 0; i < margin; ++i)
    {
        EXPECT_EQ (plate.memory[(size_t) i], sentinel);
        EXPECT_EQ (plate.memory[plate.memory.size() - 1 - (size_t) i], sentinel);
    }
    // prepare must zero the whole region and leave the sentinel margins untouched.
    EXPECT_TRUE (std::all_of (plate.memory.begin() + margin, plate.memory.end() - margin, [] (float x) { return x == 0.0f; }));
}

TEST (DattorroNetwork, ImpulseFirstLeavesWhenAModulatedReadReachesIt)
{
    // Through the four input all-passes an impulse enters the tank as
    // (-0.5)^4 = 0.0625, stored at slot 0 of both modulated lines. The output
    // stays silent until a modulated read (whose reach moves with its LFO)
    // first lands on slot 0; the damping and the tank all-pass then hand on
    // -0.5 (1 - damping) 0.0625 with the output weights 0.3 and 0.2.
    const struct { double size, dampen, sampleRate; } cases[] = {
        { 0.0, 25.0, 44100.0 }, { 100.0, 25.0, 44100.0 }, { 100.0, 100.0, 96000.0 }, { 40.0, 0.0, 48000.0 },
    };
    for (const auto& c : cases)
    {
        // The same formulas the coefficient table checks: size 0 gives s = 0.5 and size 100 gives
        // 1.
        const double s = 0.5 + 0.5 * c.size / 100, damping = 0.15 + 0.4 * c.dampen / 100;
        const double increment = 0.5 / c.sampleRate;
        double phaseL = 0, phaseR = 0;
        int first = -1;
        bool hitL = false, hitR = false;
        // Simulates the two LFO phases, the right one running 1.07 times faster. It stops at the
        // first sample where either modulated read, wrapped into lines of 4500 and 4200 slots,
        // lands on slot 0.
        for (int n = 0; first < 0; ++n)
        {
            phaseL += increment;
            if (phaseL >= 1)
                phaseL -= 1;
            phaseR += 1.07 * increment;
            if (phaseR >= 1)
                phaseR -= 1;
            // Sample 0 is left out of the search, though its phase increment is still counted.
            if (n == 0)
                continue;
            const long tL = (long) std::floor (n - 4499 * s + 3 * std::sin (2 * reverbref::pi * phaseL));
            const long tR = (long) std::floor (n - 4199 * s + 3 * std::sin (2 * reverbref::pi * phaseR));
            // The double modulo keeps the remainder non-negative when tL is negative.
            hitL = ((tL % 4500) + 4500) % 4500 == 0;
            hitR = ((tR % 4200) + 4200) % 4200 == 0;
            if (hitL || hitR)
                first = n;
        }
        // With dampen 25, damping is 0.25 and y = -0.5 x 0.0625 x 0.75 = -0.0234375; a side whose
        // read missed slot 0 contributes 0.
        const double y = -0.5 * (0.0625 * (1 - damping));
        const double yL = hitL ? y : 0.0, yR = hitR ? y : 0.0;

        StandaloneDattorro plate (c.size, 65.0, c.dampen, c.sampleRate);
        for (int n = 0; n <= first; ++n)
        {
            double uL, uR;
            plate.process (n == 0 ? 1.0 : 0.0, n == 0 ? 1.0 : 0.0, uL, uR);
            if (n < first)
            {
                ASSERT_EQ (uL, 0.0) << "size " << c.size << " sample " << n;
                ASSERT_EQ (uR, 0.0) << "size " << c.size << " sample " << n;
            }
            else
            {
                // Each output mixes its own side at 0.3 and the other side at 0.2, compared
                // exactly.
                EXPECT_EQ (uL, 0.3 * yL + 0.2 * yR) << "size " << c.size << " sample " << n;
                EXPECT_EQ (uR, 0.2 * yL + 0.3 * yR) << "size " << c.size << " sample " << n;
            }
        }
    }
}

TEST (DattorroNetwork, MatchesAStraightforwardReDerivationWhereTheTailDecays)
{
    const struct { double size, decay, dampen, sampleRate; } cases[] = {
        { 75.0, 65.0, 25.0, 44100.0 },
        { 0.0, 0.0, 100.0, 44100.0 },
        { 100.0, 75.0, 0.0, 96000.0 },
        { 50.0, 78.0, 50.0, 44100.0 }, // decays by well under 1 dB per second
        { 100.0, 60.0, 25.0, 192000.0 },
    };
    const int length = 88200;
    for (const auto& c : cases)
    {
        StandaloneDattorro plate (c.size, c.decay, c.dampen, c.sampleRate);
        reverbref::Dattorro reference (c.size, c.decay, c.dampen, c.sampleRate);
        const auto left = reverbref::noise (length, 1.5, 21u), right = reverbref::noise (length, 1.5, 22u);
        for (int n = 0; n < length; ++n)
        {
            double uL, uR, eL, eR;
            plate.process (left[(size_t) n], right[(size_t) n], uL, uR);
            reference.step (left[(size_t) n], right[(size_t) n], eL, eR);
            // Compared in double, without rounding the reference to float.
            ASSERT_EQ (uL, eL) << c.size << "/" << c.decay << "/" << c.dampen << " sample " << n;
            ASSERT_EQ (uR, eR) << c.size << "/" << c.decay << "/" << c.dampen << " sample " << n;
        }
    }
}

TEST (DattorroNetwork, TankStaysFiniteWhereItsRoundTripGains)
{
    // The feedback stores are held within the limit, the tank all-passes can
    // at most double that and the plain delays pass it on: 2.5 x the limit.
    const double bound = 2.5 * DattorroNetwork::tankLimit;
    const struct { double size, dampen, sampleRate, impulse, seconds; } cases[] = {
        { 0.0, 100.0, 192000.0, 1.0e9, 1.0 }, // over the limit at once
        { 0.0, 100.0, 192000.0, 1.0, 12.0 },  // grows there from an ordinary impulse
        { 100.0, 0.0, 44100.0, 1.0e9, 3.0 },
    };
    for (const auto& c : cases)
    {
        // Decay 100 gives the largest decay gain, 0.75.
        StandaloneDattorro plate (c.size, 100.0, c.dampen, c.sampleRate);
        const int length = (int) (c.seconds * c.sampleRate);
        for (int n = 0; n < length; ++n)
        {
            double uL, uR;
            plate.process (n == 0 ? c.impulse : 0.0, n == 0 ? c.impulse : 0.0, uL, uR);
            // Both outputs must stay within +-2 at every sample, the same bound kneeAndClamp
            // gives.
            ASSERT_TRUE (std::abs (uL) <= 2.0 && std::abs (uR) <= 2.0) << c.impulse << " sample " << n;
        }
        const double largest = plate.largestTankValue();
        EXPECT_LE (largest, bound) << c.impulse;
        // The lower bound shows the tank really reached its limit, so the upper bound tested
        // something.
        EXPECT_GE (largest, 0.5 * DattorroNetwork::tankLimit) << c.impulse; // held at the limit
    }
}

TEST (DattorroNetwork, SilenceAfterATailIsExactlySilent)
{
    // Denormals flush to zero so the tail ends in exact zeros.
    ScopedFlushToZero flushToZero;
    StandaloneDattorro plate (0.0, 0.0, 25.0, 44100.0);
    const int burst = 4410, total = 27 * 44100;
    const auto noise = reverbref::noise (burst, 1.0, 23u);
    int lastSound = -1;
    for (int n = 0; n < total; ++n)
    {
        double uL, uR;
        plate.process (n < burst ? noise[(size_t) n] : 0.0, 0.0, uL, uR);
        if (uL != 0.0 || uR != 0.0)
            lastSound = n;
    }
    EXPECT_GT (lastSound, burst);
    // Fed only on the left, the tail must outlast the burst and go silent at least two seconds
    // before the 27-second run ends.
    EXPECT_LT (lastSound, total - 2 * 44100);
}
