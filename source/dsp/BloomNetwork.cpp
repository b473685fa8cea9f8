#include "BloomNetwork.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double stageCountScale = 27.0;
constexpr double allPassCoefficient = 0.5;

// Feedback gain steps: above each decay fraction the gain takes the next value.
constexpr struct { double above, gain; } gainSteps[] = {
    { 0.99, 1.0 }, { 0.5, 0.5 }, { 0.25, 0.25 }, { 0.125, 0.125 }, { 0.0625, 0.0625 },
};


double clampToUnit (double v) { return std::min (std::max (v, -1.0), 1.0); }

// The chain index (stage 26 first) of the highest stage k, 1..26, for which
// `holds (k)`, when it holds for every stage below that one too; 26 when it
// holds for none.
template <typename Condition>
int firstChainIndexWhere (Condition holds)
{
    int k = BloomNetwork::numStages;
    while (k >= 1 && ! holds (k))
        --k;
    return BloomNetwork::numStages - k;
}

// A Schroeder all-pass on one channel whose position runs backwards: the slot
// read (and moved to) is the one written D_k steps ago. It is never the slot
// written, so the read value stands for the slot's content after the write.
double allPass (float* line, int position, int next, double a)
{
    const double r = line[next];
    const double w = a - allPassCoefficient * r;
    line[position] = (float) w;
    return r + allPassCoefficient * w;
}

// Two-tap average with the stage's previous (unaveraged) output.
double average (double value, double& memory)
{
    const double previous = memory;
    memory = value;
    return (value + previous) / 2.0;
}
} // namespace

double BloomNetwork::feedbackGainFor (double reverbDecay)
{
    const double d = EngineMath::fractionOfPercent (reverbDecay);
    for (const auto& step : gainSteps)
        if (d > step.above)
            return step.gain;
    return 0.0;
}

void BloomNetwork::prepare (float* region)
{
    std::fill (region, region + regionLength, 0.0f);

    float* next = region;
    for (int index = 0; index < numStages; ++index)
    {
        Stage& stage = stages[index];
        const int lineLength = bloomStageDelays[numStages - 1 - index] + 1;
        stage.leftLine = next;
        stage.rightLine = next + lineLength;
        next += 2 * lineLength;
        stage.delay = lineLength - 1;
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
    activeStageCount = std::floor (EngineMath::fractionOfPercent (stageCountScale * reverbSize));
    averagingLimit = std::floor ((1.0 - EngineMath::fractionOfPercent (reverbDampen)) * activeStageCount);
    gain = feedbackGainFor (reverbDecay);

    // Stage k is active while Z >= k and averaged while A > k: the active
    // stages are the lowest Z, the averaged ones the lowest A - 1.
    firstActive = firstChainIndexWhere ([this] (int k) { return activeStageCount >= k; });
    firstAveraged = std::max (firstActive, firstChainIndexWhere ([this] (int k) { return averagingLimit > k; }));
}

void BloomNetwork::process (StereoChunk& signal, int numSamples, ReverbCycle& cycle)
{
    for (int n = 0; n < numSamples; ++n)
    {
        int slot = 0;
        if (cycle.advance())
        {
            double vL, vR;
            step (signal.left[n], signal.right[n], vL, vR);
            writeUpsampleRamp (leftUpsample, cycle.rampLength(), vL);
            writeUpsampleRamp (rightUpsample, cycle.rampLength(), vR);
        }
        else
        {
            slot = cycle.slot();
        }
        signal.left[n] = leftUpsample[slot];
        signal.right[n] = rightUpsample[slot];
    }
}

void BloomNetwork::step (double xL, double xR, double& vL, double& vR)
{
    double a = std::sin (xL + feedbackLeft);
    double b = std::sin (xR + feedbackRight);

    for (int index = firstActive; index < numStages; ++index)
    {
        Stage& stage = stages[index];
        const int p = stage.position;
        const int next = p - 1 < 0 ? stage.delay : p - 1;
        a = allPass (stage.leftLine, p, next, a);
        b = allPass (stage.rightLine, p, next, b);
        stage.position = next;
        if (index >= firstAveraged)
        {
            a = average (a, stage.leftMemory);
            b = average (b, stage.rightMemory);
        }
    }

    feedbackLeft = gain * a;
    feedbackRight = gain * b;
    vL = std::asin (clampToUnit (a));
    vR = std::asin (clampToUnit (b));
}
