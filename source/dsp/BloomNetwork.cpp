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
    startFromSilence (region);
}

void BloomNetwork::startFromSilence (float* region)
{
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
    shape.settle (shape.current());
}

bool BloomNetwork::Shape::operator== (const Shape& other) const
{
    return firstActive == other.firstActive && firstAveraged == other.firstAveraged && gain == other.gain;
}

void BloomNetwork::updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen, Transition transition)
{
    activeStageCount = std::floor (EngineMath::fractionOfPercent (stageCountScale * reverbSize));
    averagingLimit = std::floor ((1.0 - EngineMath::fractionOfPercent (reverbDampen)) * activeStageCount);

    // Stage k is active while Z >= k and averaged while A > k: the active
    // stages are the lowest Z, the averaged ones the lowest A - 1.
    Shape next;
    next.gain = feedbackGainFor (reverbDecay);
    next.firstActive = firstChainIndexWhere ([this] (int k) { return activeStageCount >= k; });
    next.firstAveraged = std::max (next.firstActive, firstChainIndexWhere ([this] (int k) { return averagingLimit > k; }));
    shape.change (next, transition);
}

void BloomNetwork::process (StereoChunk& signal, int numSamples, ReverbCycle& cycle)
{
    shape.beginWaitingChange();
    const bool changing = shape.fading();
    if (changing && fadesMadeReady != shape.fadesBegun())
    {
        clearStagesComingIn();
        fadesMadeReady = shape.fadesBegun();
    }
    for (int n = 0; n < numSamples; ++n)
    {
        int slot = 0;
        if (cycle.advance())
        {
            double vL, vR;
            if (changing)
                stepWhileChanging (signal.left[n], signal.right[n], vL, vR);
            else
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

    const Shape& now = shape.current();
    for (int index = now.firstActive; index < numStages; ++index)
    {
        Stage& stage = stages[index];
        const int p = stage.position;
        const int next = p - 1 < 0 ? stage.delay : p - 1;
        a = allPass (stage.leftLine, p, next, a);
        b = allPass (stage.rightLine, p, next, b);
        stage.position = next;
        if (index >= now.firstAveraged)
        {
            a = average (a, stage.leftMemory);
            b = average (b, stage.rightMemory);
        }
    }

    finishStep (a, b, now.gain, vL, vR);
}

// A stage that joins the chain while sound plays starts empty: what it held
// when it last ran would otherwise resume mid-waveform.
void BloomNetwork::clearStagesComingIn()
{
    const Shape& from = shape.previous();
    const Shape& now = shape.current();
    for (int index = now.firstActive; index < from.firstActive; ++index)
    {
        Stage& stage = stages[index];
        std::fill (stage.leftLine, stage.leftLine + stage.delay + 1, 0.0f);
        std::fill (stage.rightLine, stage.rightLine + stage.delay + 1, 0.0f);
        stage.leftMemory = stage.rightMemory = 0.0;
    }
}

// A step while the shape changes: every stage that either shape runs runs,
// and its output is its output in the old shape and in the new one, weighted
// by the fade; the feedback gain glides the same way. A stage joining the
// chain takes its input in with the fade, so its line fills smoothly.
void BloomNetwork::stepWhileChanging (double xL, double xR, double& vL, double& vR)
{
    const Shape from = shape.previous(); // taken before the step that ends the fade settles it
    const Shape& now = shape.current();
    const double weight = shape.advance();

    double a = std::sin (xL + feedbackLeft);
    double b = std::sin (xR + feedbackRight);

    for (int index = std::min (from.firstActive, now.firstActive); index < numStages; ++index)
    {
        Stage& stage = stages[index];
        const int p = stage.position;
        const int next = p - 1 < 0 ? stage.delay : p - 1;
        const double inA = a, inB = b;
        const double intake = index < from.firstActive ? weight : 1.0;
        const double outA = allPass (stage.leftLine, p, next, a * intake);
        const double outB = allPass (stage.rightLine, p, next, b * intake);
        stage.position = next;
        double averagedA = outA, averagedB = outB;
        if (index >= from.firstAveraged || index >= now.firstAveraged)
        {
            averagedA = average (outA, stage.leftMemory);
            averagedB = average (outB, stage.rightMemory);
        }

        const auto partIn = [&] (const Shape& s, double input, double passed, double averaged) {
            if (index < s.firstActive)
                return input;
            return index >= s.firstAveraged ? averaged : passed;
        };
        a = partIn (from, inA, outA, averagedA) * (1.0 - weight) + partIn (now, inA, outA, averagedA) * weight;
        b = partIn (from, inB, outB, averagedB) * (1.0 - weight) + partIn (now, inB, outB, averagedB) * weight;
    }

    finishStep (a, b, from.gain * (1.0 - weight) + now.gain * weight, vL, vR);
}

void BloomNetwork::finishStep (double a, double b, double gain, double& vL, double& vR)
{
    feedbackLeft = gain * a;
    feedbackRight = gain * b;
    vL = std::asin (clampToUnit (a));
    vR = std::asin (clampToUnit (b));
}
