#include "Verbity2Network.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace literal
{
namespace
{
// Line primes by stage (rows) and branch (columns). Sorted in descending order
// they are dealt out column by column, which is also their order in memory.
constexpr double linePrimes[Verbity2Network::numStages][Verbity2Network::numBranches] = {
    { 5003, 4349, 3323, 2141, 677 },
    { 4951, 4157, 2791, 1811, 643 },
    { 4919, 3929, 2767, 1733, 439 },
    { 4799, 3529, 2389, 1171, 349 },
    { 4751, 3329, 2347, 787, 281 },
};

constexpr int bufferSlack = 2; // each buffer holds prime + 2 floats
constexpr double longerRightFactor = 1.08;
constexpr double shorterRightFactor = 0.92;

constexpr double maxSizeScale = 0.94;
constexpr double sizeScaleExponent = 1.1;
constexpr double sizeFactorScale = 0.97;
constexpr double sizeFactorExponent = 1.3;
constexpr double minSizeFactor = 0.03;

constexpr double rampLowExponent = 0.6;
constexpr double rampHighExponent = 1.4;
constexpr double rampExponent = 1.5;
constexpr double capScale = 0.2;
constexpr double maxRegeneration = 0.00032;

constexpr double dampingBaseScale = 0.5;
constexpr double minDampingBase = 0.01;

constexpr double randMax = 2147483647.0;
constexpr double drawRange = 4294967295.0;
constexpr double minSeedDraw = 16386.0;

constexpr double ownWeight = 3.0;
constexpr double stageOthersWeight = 2.0;
constexpr double feedbackOthersWeight = 1.9;
constexpr double outputScale = 0.0016;

double percent (double value) { return value / 100.0; }

// 3 * o_i - w * (sum of the other four), the sum taken in branch order
double householder (const double* o, int i, double othersWeight)
{
    double others = 0.0;
    bool first = true;
    for (int j = 0; j < Verbity2Network::numBranches; ++j)
    {
        if (j == i)
            continue;
        others = first ? o[j] : others + o[j];
        first = false;
    }
    return ownWeight * o[i] - othersWeight * others;
}

// The first stage's soft saturation of the recirculated signal.
double saturate (double g) { return g * (1.0 - std::abs (g)); }
} // namespace

double Verbity2Network::basePrime (int stage, int branch) { return linePrimes[stage][branch]; }

int Verbity2Network::bufferOffset (int stage, int branch)
{
    const int order = branch * numStages + stage;
    int offset = 0;
    for (int k = 0; k < order; ++k)
        offset += (int) linePrimes[k % numStages][k / numStages] + bufferSlack;
    return offset;
}

double Verbity2Network::rightLengthFactor (int stage, int branch)
{
    return (stage * numBranches + branch) % 2 == 0 ? longerRightFactor : shorterRightFactor;
}

void Verbity2Network::placeBuffers (Channel& channel, float* channelRegion)
{
    for (int s = 0; s < numStages; ++s)
        for (int i = 0; i < numBranches; ++i)
            channel.line[s][i] = channelRegion + bufferOffset (s, i);
    channel.upsample = channelRegion + channelRegionLength - upsampleSlots;
}

void Verbity2Network::seedDraw (Channel& channel, GlibcRandom& random)
{
    double x;
    do
        x = (double) random.next() * (1.0 / randMax) * drawRange;
    while (! (x >= minSeedDraw));
    channel.draw = x;
}

void Verbity2Network::prepare (float* region, GlibcRandom& random)
{
    std::fill (region, region + regionLength, 0.0f);
    placeBuffers (left, region);
    placeBuffers (right, region + channelRegionLength);

    for (Channel* channel : { &left, &right })
    {
        std::fill (std::begin (channel->feedback), std::end (channel->feedback), 0.0);
        std::fill (std::begin (channel->damping), std::end (channel->damping), 0.0);
        channel->dampingCoefficient = 0.0;
    }

    seedDraw (left, random);
    seedDraw (right, random);
}

void Verbity2Network::updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen)
{
    const double b = std::min (maxSizeScale * std::pow (percent (reverbSize), sizeScaleExponent), maxSizeScale);
    sizeFactorValue = sizeFactorScale * std::pow (b, sizeFactorExponent) + minSizeFactor;

    for (int s = 0; s < numStages; ++s)
        for (int i = 0; i < numBranches; ++i)
        {
            left.length[s][i] = std::floor (linePrimes[s][i] * sizeFactorValue);
            right.length[s][i] = left.length[s][i] * rightLengthFactor (s, i);
        }

    const double d = percent (reverbDecay);
    const double ramp = std::pow (0.5 * std::pow (std::min (2.0 * d, 1.0), rampLowExponent)
                                      + 0.5 * std::pow (std::max (2.0 * d - 1.0, 0.0), rampHighExponent),
                                  rampExponent);
    const double cap = 1.0 - capScale * (b * b);
    regenerationValue = (1.0 - std::pow (1.0 - std::min (ramp, cap), 3.0)) * maxRegeneration;

    dampingBaseValue = dampingBaseScale * percent (reverbDampen) + minDampingBase;
}

double Verbity2Network::nextDampingCoefficient (const Channel& channel) const
{
    return dampingBaseValue + dampingBaseValue * (channel.draw / drawRange);
}

void Verbity2Network::process (double xL, double xR, ReverbCycle& cycle, double& uL, double& uR)
{
    left.dampingCoefficient = nextDampingCoefficient (left);
    right.dampingCoefficient = nextDampingCoefficient (right);

    if (cycle.advance())
    {
        // Each channel's damping uses only its own values, so both can be
        // updated before either channel propagates.
        updateDamping (left, left.dampingCoefficient);
        updateDamping (right, right.dampingCoefficient);
        if (hasRunAway (left) || hasRunAway (right))
            clearRecirculation();
        propagate (left, xL);
        propagate (right, xR);
        mixCrossFeedback();
        writeUpsampleRamp (left.upsample, cycle.length, channelOutput (left));
        writeUpsampleRamp (right.upsample, cycle.length, channelOutput (right));
        uL = left.upsample[0];
        uR = right.upsample[0];
    }
    else
    {
        const int slot = (int) cycle.counter;
        uL = left.upsample[slot];
        uR = right.upsample[slot];
    }
}

void Verbity2Network::drawRandom (GlibcRandom& random)
{
    left.draw = (double) random.next() / randMax * drawRange;
    right.draw = (double) random.next() / randMax * drawRange;
}

// Moves the stage's five positions on (a position beyond the line's length
// wraps to 0, so a line cycles through floor(length) + 1 slots) and reads the
// samples written floor(length) steps ago.
void Verbity2Network::advanceAndRead (Channel& channel, int stage, double* outputs)
{
    for (int i = 0; i < numBranches; ++i)
    {
        double& p = channel.position[stage][i];
        p = p + 1.0;
        if (p < 0.0 || p > channel.length[stage][i])
            p = 0.0;
    }
    for (int i = 0; i < numBranches; ++i)
        outputs[i] = channel.line[stage][i][(int) channel.position[stage][i]];
}

void Verbity2Network::updateDamping (Channel& channel, double q)
{
    for (int i = 0; i < numBranches; ++i)
    {
        channel.damping[i] = (1.0 - q) * channel.feedback[i] + q * channel.damping[i];
        channel.feedback[i] = channel.damping[i];
    }
}

// The saturation g * (1 - |g|) only saturates while |g| stays near 1; beyond
// that it grows as -g|g|, and a hot input (from about 1.5 full-scale units of
// noise at high decay) makes the loop run away to infinity within a few round
// trips. Loops that settle again keep |g| below about 8, so a g beyond the
// threshold only occurs on the way to infinity.
bool Verbity2Network::hasRunAway (const Channel& channel) const
{
    for (int i = 0; i < numBranches; ++i)
        if (std::abs (regenerationValue * channel.damping[i]) > runawayThreshold)
            return true;
    return false;
}

// Empties the lines and the recirculated values of both channels (positions,
// lengths, draws and the up-sample slots stay), so the network starts again
// from the input.
void Verbity2Network::clearRecirculation()
{
    for (Channel* channel : { &left, &right })
    {
        float* lines = channel->line[0][0];
        std::fill (lines, lines + channelRegionLength - upsampleSlots, 0.0f);
        std::fill (std::begin (channel->feedback), std::end (channel->feedback), 0.0);
        std::fill (std::begin (channel->damping), std::end (channel->damping), 0.0);
    }
}

void Verbity2Network::propagate (Channel& channel, double input) const
{
    for (int i = 0; i < numBranches; ++i)
    {
        const double g = regenerationValue * channel.damping[i];
        channel.line[0][i][(int) channel.position[0][i]] = (float) (input + saturate (g));
    }

    double o[numBranches];
    advanceAndRead (channel, 0, o);

    for (int s = 1; s < numStages; ++s)
    {
        double w[numBranches];
        for (int i = 0; i < numBranches; ++i)
            w[i] = householder (o, i, stageOthersWeight);
        for (int i = 0; i < numBranches; ++i)
            channel.line[s][i][(int) channel.position[s][i]] = (float) w[i];
        advanceAndRead (channel, s, o);
    }

    std::copy (std::begin (o), std::end (o), std::begin (channel.stageOutput));
}

void Verbity2Network::mixCrossFeedback()
{
    // Branches 1, 3 and 5 take the other channel's outputs, 2 and 4 their own.
    for (int i = 0; i < numBranches; ++i)
    {
        const bool crossed = i % 2 == 0;
        left.feedback[i] = householder (crossed ? right.stageOutput : left.stageOutput, i, feedbackOthersWeight);
        right.feedback[i] = householder (crossed ? left.stageOutput : right.stageOutput, i, feedbackOthersWeight);
    }
}

double Verbity2Network::channelOutput (const Channel& channel)
{
    const double* y = channel.stageOutput;
    return outputScale * (y[0] + y[1] + y[2] + y[3] + y[4]);
}
} // namespace literal
