/*
 * Runs the type-1 reverb. prepare carves one zeroed region into two delay lines per stage plus the
 * up-sample slots, and updateCoefficients turns the sliders into the stage count Z, averaging
 * limit A and feedback gain g. process then either runs one network step or reads a stored
 * up-sample slot, as the shared ReverbCycle decides. prepare must come first, on at least
 * regionLength floats.
 */
#include "BloomNetwork.h"

#include <algorithm>
#include <cmath>

namespace literal
{
namespace
{
// D_k for k = 1..26, in network steps
constexpr double stageDelays[BloomNetwork::numStages] = {
    4179, 4295, 4849, 5009, 5501, 5837, 6001, 6505, 6817, 7321, 7981, 8309, 8461,
    8785, 8981, 9521, 9809, 10597, 11129, 11965, 13045, 13561, 13817, 14357, 14617, 15149,
};

constexpr double stageCountScale = 27.0;
constexpr double allPassCoefficient = 0.5;

// Feedback gain steps: above each decay fraction the gain takes the next value.
constexpr struct { double above, gain; } gainSteps[] = {
    { 0.99, 1.0 }, { 0.5, 0.5 }, { 0.25, 0.25 }, { 0.125, 0.125 }, { 0.0625, 0.0625 },
};

double percent (double value) { return value / 100.0; }

// Returns the gain of the first threshold that d exceeds, checked from the top: d = 0.6 gives 0.5,
// d = 1.0 gives 1.0, and d = 0.05 exceeds none and gives 0.
double feedbackGainFor (double d)
{
    for (const auto& step : gainSteps)
        if (d > step.above)
            return step.gain;
    return 0.0;
}

double clampToUnit (double v) { return std::min (std::max (v, -1.0), 1.0); }
} // namespace

double BloomNetwork::stageDelay (int k) { return stageDelays[k - 1]; }

void BloomNetwork::prepare (float* region)
{
    std::fill (region, region + regionLength, 0.0f);

    float* next = region;
    // Stage 26's lines come first in the region and stage 1's last; each line has D_k + 1 slots so
    // positions D_k down to 0 all fit.
    for (int k = numStages; k >= 1; --k)
    {
        Stage& stage = stages[k - 1];
        const int lineLength = (int) stageDelays[k - 1] + 1;
        stage.leftLine = next;
        stage.rightLine = next + lineLength;
        next += 2 * lineLength;
        stage.delay = stageDelays[k - 1];
        stage.position = stage.delay;
        stage.leftMemory = 0.0;
        stage.rightMemory = 0.0;
    }
    leftUpsample = next;
    rightUpsample = next + upsampleSlots;

    feedbackLeft = 0.0;
    feedbackRight = 0.0;
}

void BloomNetwork::updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen)
{
    // Size 50 gives floor(27 * 0.5) = 13 active stages; size 100 gives 27, which enables all 26.
    activeStageCount = std::floor (stageCountScale * reverbSize / 100.0);
    // With Z = 13 and dampen 20, floor(0.8 * 13) = 10, so stages 1 to 9 also average; more
    // dampening averages fewer stages.
    averagingLimit = std::floor ((1.0 - percent (reverbDampen)) * activeStageCount);
    gain = feedbackGainFor (percent (reverbDecay));
}

void BloomNetwork::process (double xL, double xR, ReverbCycle& cycle, double& uL, double& uR)
{
    // On a new network step the outputs go to writeUpsampleRamp with cycle.length and slot 0 is
    // returned at once; otherwise the slot at the cycle's counter is read.
    if (cycle.advance())
    {
        double vL, vR;
        step (xL, xR, vL, vR);
        writeUpsampleRamp (leftUpsample, cycle.length, vL);
        writeUpsampleRamp (rightUpsample, cycle.length, vR);
        uL = leftUpsample[0];
        uR = rightUpsample[0];
    }
    else
    {
        const int slot = (int) cycle.counter;
        uL = leftUpsample[slot];
        uR = rightUpsample[slot];
    }
}

void BloomNetwork::step (double xL, double xR, double& vL, double& vR)
{
    double a = std::sin (xL + feedbackLeft);
    double b = std::sin (xR + feedbackRight);

    // Longest stages run first; a stage runs only when Z >= k, and averages only when A > k.
    for (int k = numStages; k >= 1; --k)
    {
        if (! (activeStageCount >= k))
            continue;
        Stage& stage = stages[k - 1];
        runStage (stage, a, b);
        if (averagingLimit > k)
        {
            average (a, stage.leftMemory);
            average (b, stage.rightMemory);
        }
    }

    // Feedback uses the unclamped output; the clamp only keeps asin's argument in -1..1.
    feedbackLeft = gain * a;
    feedbackRight = gain * b;
    vL = std::asin (clampToUnit (a));
    vR = std::asin (clampToUnit (b));
}

// A Schroeder all-pass whose position runs backwards: the slot read (and
// moved to) is the one written D_k steps ago.
void BloomNetwork::runStage (Stage& stage, double& a, double& b)
{
    const double p = stage.position;
    // Stepping down and wrapping from 0 to D_k cycles through all D_k + 1 slots.
    const double next = p - 1.0 < 0.0 ? stage.delay : p - 1.0;

    const double r = stage.leftLine[(int) next];
    const double w = a - allPassCoefficient * r;
    stage.leftLine[(int) p] = (float) w;

    const double r2 = stage.rightLine[(int) next];
    const double w2 = b - allPassCoefficient * r2;
    stage.rightLine[(int) p] = (float) w2;

    stage.position = next;

    a = (double) stage.leftLine[(int) next] + allPassCoefficient * w;
    b = (double) stage.rightLine[(int) next] + allPassCoefficient * w2;
}

// Two-tap average with the stage's previous (unaveraged) output.
void BloomNetwork::average (double& value, double& memory)
{
    const double previous = memory;
    memory = value;
    value = (value + previous) / 2.0;
}
} // namespace literal
