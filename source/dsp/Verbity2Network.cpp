#include "Verbity2Network.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr int numStages = Verbity2Network::numStages;
constexpr int numBranches = Verbity2Network::numBranches;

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

// For every step of a group, the five mixes 3 o_i - w (sum of the other
// four), each sum taken in branch order.
template <int numSteps>
void mixBranches (const double o[numBranches][numSteps], double othersWeight, double out[numBranches][numSteps])
{
    for (int t = 0; t < numSteps; ++t)
    {
        const double o01 = o[0][t] + o[1][t];
        const double o012 = o01 + o[2][t];
        out[0][t] = ownWeight * o[0][t] - othersWeight * (((o[1][t] + o[2][t]) + o[3][t]) + o[4][t]);
        out[1][t] = ownWeight * o[1][t] - othersWeight * (((o[0][t] + o[2][t]) + o[3][t]) + o[4][t]);
        out[2][t] = ownWeight * o[2][t] - othersWeight * ((o01 + o[3][t]) + o[4][t]);
        out[3][t] = ownWeight * o[3][t] - othersWeight * (o012 + o[4][t]);
        out[4][t] = ownWeight * o[4][t] - othersWeight * (o012 + o[3][t]);
    }
}

// The first stage's soft saturation of the recirculated signal.
double saturate (double g) { return g * (1.0 - std::abs (g)); }

// Asked once, when the library loads, so that the audio thread never waits
// on the initialisation of a local static.
bool detectAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}
const bool processorHasAvx2 = detectAvx2();

// Branches 1, 3 and 5 feed back the other channel's outputs, 2 and 4 their own.
bool feedsBackFromOtherChannel (int branch) { return branch % 2 == 0; }

} // namespace

int Verbity2Network::bufferOffset (int stage, int branch)
{
    const int order = branch * numStages + stage;
    int offset = 0;
    for (int k = 0; k < order; ++k)
        offset += verbity2LinePrimes[k % numStages][k / numStages] + bufferSlack;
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

void Verbity2Network::seedDraw (Channel& channel)
{
    double x;
    do
        x = (double) random.next() * (1.0 / randMax) * drawRange;
    while (! (x >= minSeedDraw));
    channel.draw = x;
}

void Verbity2Network::prepare (float* region)
{
    std::fill (region, region + regionLength, 0.0f);
    startFromSilence (region);
}

void Verbity2Network::startFromSilence (float* region)
{
    placeBuffers (left, region);
    placeBuffers (right, region + channelRegionLength);

    // The write positions carry over: the rings keep their slots whatever
    // the size, so any position is a valid place to go on writing.
    for (Channel* channel : { &left, &right })
    {
        std::fill (std::begin (channel->feedback), std::end (channel->feedback), 0.0);
        std::fill (std::begin (channel->damping), std::end (channel->damping), 0.0);
    }
    shape.settle (shape.current());

    seedDraw (left);
    seedDraw (right);
}

bool Verbity2Network::LineDelays::operator== (const LineDelays& other) const
{
    return std::equal (&steps[0][0][0], &steps[0][0][0] + 2 * numStages * numBranches, &other.steps[0][0][0]);
}

bool Verbity2Network::Shape::operator== (const Shape& other) const
{
    return delays == other.delays && regeneration == other.regeneration && dampingBase == other.dampingBase;
}

void Verbity2Network::updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen, Transition transition)
{
    const double b = std::min (maxSizeScale * std::pow (EngineMath::fractionOfPercent (reverbSize), sizeScaleExponent),
                               maxSizeScale);
    sizeFactorValue = sizeFactorScale * std::pow (b, sizeFactorExponent) + minSizeFactor;

    Shape next;
    LineDelays& newDelays = next.delays;
    for (int s = 0; s < numStages; ++s)
        for (int i = 0; i < numBranches; ++i)
        {
            left.length[s][i] = std::floor (verbity2LinePrimes[s][i] * sizeFactorValue);
            right.length[s][i] = left.length[s][i] * rightLengthFactor (s, i);

            // Every size gives a length within the buffer; a size that is not
            // a number (never a parameter value) gets the longest delay the
            // ring holds rather than reads outside it.
            const int longest = verbity2LinePrimes[s][i] + 1;
            for (int c = 0; c < 2; ++c)
            {
                const double length = (c == 0 ? left : right).length[s][i];
                newDelays.steps[c][s][i] = length >= 0.0 && length <= longest ? (int) length : longest;
            }
        }

    const double d = EngineMath::fractionOfPercent (reverbDecay);
    const double ramp = std::pow (0.5 * std::pow (std::min (2.0 * d, 1.0), rampLowExponent)
                                      + 0.5 * std::pow (std::max (2.0 * d - 1.0, 0.0), rampHighExponent),
                                  rampExponent);
    const double cap = 1.0 - capScale * (b * b);
    next.regeneration = (1.0 - std::pow (1.0 - std::min (ramp, cap), 3.0)) * maxRegeneration;

    next.dampingBase = dampingBaseScale * EngineMath::fractionOfPercent (reverbDampen) + minDampingBase;
    shape.change (next, transition);
}

double Verbity2Network::dampingCoefficient (const Channel& channel, double dampingBase)
{
    return dampingBase + dampingBase * (channel.draw / drawRange);
}

void Verbity2Network::drawRandom()
{
    left.draw = (double) random.next() / randMax * drawRange;
    right.draw = (double) random.next() / randMax * drawRange;
}

void Verbity2Network::process (StereoChunk& signal, int numSamples, ReverbCycle& cycle)
{
    // Which samples step the network, with the damping coefficients from the
    // previous sample's draws. The draws go on at every sample.
    Steps steps;
    shape.beginWaitingChange();
    const Shape& now = shape.current();
    steps.crossfading = shape.fading();
    if (steps.crossfading)
    {
        steps.fadingFrom = shape.previous();
        steps.readsMove = ! (steps.fadingFrom.delays == now.delays);
    }
    int slotOf[StereoChunk::maxSamples];
    for (int n = 0; n < numSamples; ++n)
    {
        if (cycle.advance())
        {
            const int s = steps.count++;
            steps.sample[s] = n;
            steps.input[0][s] = signal.left[n];
            steps.input[1][s] = signal.right[n];
            double dampingBase = now.dampingBase;
            if (steps.crossfading)
            {
                const double weight = shape.advance();
                const Shape& from = steps.fadingFrom;
                steps.newReadWeight[s] = weight;
                steps.regeneration[s] = from.regeneration * (1.0 - weight) + now.regeneration * weight;
                dampingBase = from.dampingBase * (1.0 - weight) + now.dampingBase * weight;
            }
            steps.dampingCoefficient[0][s] = dampingCoefficient (left, dampingBase);
            steps.dampingCoefficient[1][s] = dampingCoefficient (right, dampingBase);
            slotOf[n] = 0;
        }
        else
        {
            slotOf[n] = cycle.slot();
        }
        drawRandom();
    }

    double outputLeft[StereoChunk::maxSamples], outputRight[StereoChunk::maxSamples];
    runSteps (steps, outputLeft, outputRight);

    // Slot 0 at a step, the ramp's later slots on the samples after it.
    for (int n = 0, s = 0; n < numSamples; ++n)
    {
        if (s < steps.count && steps.sample[s] == n)
        {
            writeUpsampleRamp (left.upsample, cycle.rampLength(), outputLeft[s]);
            writeUpsampleRamp (right.upsample, cycle.rampLength(), outputRight[s]);
            ++s;
        }
        signal.left[n] = left.upsample[slotOf[n]];
        signal.right[n] = right.upsample[slotOf[n]];
    }
}

// The steps' code is compiled twice: for every x86-64 processor, with two
// doubles per vector instruction, and for processors with AVX2, with four.
// Each lane does exactly the scalar operation in the same order (neither
// build fuses a multiply and an add), so both give the same bits; the wider
// one runs the groups' mixes, reads and writes in about half the instructions.
__attribute__ ((flatten)) void Verbity2Network::runSteps (const Steps& steps, double* outputLeft, double* outputRight)
{
    if (processorHasAvx2)
        runStepsWithAvx2 (steps, outputLeft, outputRight);
    else
        runStepsInGroups (steps, outputLeft, outputRight);
}

__attribute__ ((target ("avx2"), flatten)) void Verbity2Network::runStepsWithAvx2 (const Steps& steps, double* outputLeft,
                                                                                  double* outputRight)
{
    runStepsInGroups (steps, outputLeft, outputRight);
}

// Groups are as long as the shortest line allows (at most maxGroupSteps);
// while the size changes, the old lengths count too.
int Verbity2Network::groupStepsFor (const Steps& steps) const
{
    int shortest = maxGroupSteps;
    const auto take = [&shortest] (const LineDelays& lineDelays) {
        for (const auto& channel : lineDelays.steps)
            for (const auto& stage : channel)
                for (int delay : stage)
                    shortest = std::min (shortest, delay);
    };
    take (shape.current().delays);
    if (steps.readsMove)
        take (steps.fadingFrom.delays);
    return std::max (1, shortest);
}

inline void Verbity2Network::runStepsInGroups (const Steps& steps, double* outputLeft, double* outputRight)
{
    const int groupSteps = groupStepsFor (steps);
    for (int first = 0; first < steps.count;)
    {
        const int count = std::min (groupSteps, steps.count - first);
        const int done = runGroup (steps, first, count, outputLeft, outputRight);
        if (done < count)
            clearRecirculation(); // and the step that found the runaway runs again on the emptied loop
        first += done;
    }
}

int Verbity2Network::runGroup (const Steps& steps, int first, int count, double* outputLeft, double* outputRight)
{
    Group g;
    readLines (0, steps, first, g.reads[0]);
    readLines (1, steps, first, g.reads[1]);

    // Stages 2 to 5 take the mix of what the stage before read; what a step
    // feeds back is the mix of the last stage's reads, crossed between the
    // channels on branches 1, 3 and 5.
    double lastStageMix[2][numBranches][maxGroupSteps];
    for (int c = 0; c < 2; ++c)
    {
        for (int s = 1; s < numStages; ++s)
            mixBranches<maxGroupSteps> (g.reads[c][s - 1], stageOthersWeight, g.writes[c][s]);
        mixBranches<maxGroupSteps> (g.reads[c][numStages - 1], feedbackOthersWeight, lastStageMix[c]);
    }
    for (int i = 0; i < numBranches; ++i)
        for (int t = 0; t < maxGroupSteps; ++t)
        {
            const bool crossed = feedsBackFromOtherChannel (i);
            g.fedBack[0][i][t] = lastStageMix[crossed ? 1 : 0][i][t];
            g.fedBack[1][i][t] = lastStageMix[crossed ? 0 : 1][i][t];
        }

    const int done = runRecurrence (g, steps, first, count);
    if (done == 0)
        return 0;

    writeLines (left, g.writes[0], done);
    writeLines (right, g.writes[1], done);
    for (int i = 0; i < numBranches; ++i)
    {
        left.feedback[i] = g.fedBack[0][i][done - 1];
        right.feedback[i] = g.fedBack[1][i][done - 1];
    }

    for (int t = 0; t < done; ++t)
    {
        const auto channelOutput = [&] (int c) {
            const auto& y = g.reads[c][numStages - 1];
            return outputScale * (y[0][t] + y[1][t] + y[2][t] + y[3][t] + y[4][t]);
        };
        outputLeft[first + t] = channelOutput (0);
        outputRight[first + t] = channelOutput (1);
    }
    return done;
}

// The one recurrence: each step damps what the step before fed back, and its
// first stage takes the input plus the damped values, softly saturated. The
// saturation g * (1 - |g|) only saturates while |g| stays near 1; beyond that
// it grows as -g|g|, and a hot input (from about 1.5 full-scale units of
// noise at high decay) makes the loop run away to infinity within a few round
// trips. Loops that settle again keep |g| below about 8, so a g beyond the
// threshold only occurs on the way to infinity: the group ends before the
// step that finds one. Returns the number of steps that ran.
int Verbity2Network::runRecurrence (Group& g, const Steps& steps, int first, int count)
{
    Channel* const channels[2] = { &left, &right };
    double damping[2][numBranches];
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numBranches; ++i)
            damping[c][i] = channels[c]->damping[i];

    int done = 0;
    for (; done < count; ++done)
    {
        const int step = first + done;
        const double regeneration = steps.crossfading ? steps.regeneration[step] : shape.current().regeneration;
        double damped[2][numBranches], gain[2][numBranches];
        bool runaway = false;
        for (int c = 0; c < 2; ++c)
        {
            const double q = steps.dampingCoefficient[c][step];
            for (int i = 0; i < numBranches; ++i)
            {
                const double fedBack = done == 0 ? channels[c]->feedback[i] : g.fedBack[c][i][done - 1];
                damped[c][i] = (1.0 - q) * fedBack + q * damping[c][i];
                gain[c][i] = regeneration * damped[c][i];
                runaway = runaway || std::abs (gain[c][i]) > runawayThreshold;
            }
        }
        if (runaway)
            break;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numBranches; ++i)
            {
                damping[c][i] = damped[c][i];
                g.writes[c][0][i][done] = steps.input[c][step] + saturate (gain[c][i]);
            }
    }

    if (done > 0)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numBranches; ++i)
                channels[c]->damping[i] = damping[c][i];
    return done;
}

// What a group's steps read `delay` steps behind their write positions.
void Verbity2Network::readRing (const float* line, int position, int delay, int capacity, double values[maxGroupSteps])
{
    const int start = position - delay;
    const RingRun run (start < 0 ? start + capacity : start, capacity);
    if (run.contiguous >= maxGroupSteps)
    {
        const float* from = line + run.start;
        for (int t = 0; t < maxGroupSteps; ++t)
            values[t] = from[t];
    }
    else
    {
        // No delay is shorter than a group, so the slots start again at 0 at
        // most once.
        for (int t = 0; t < maxGroupSteps; ++t)
            values[t] = line[run.at (t)];
    }
}

// The samples a group's steps read from each line of one channel: while the
// size changes, the old lengths' reads and the new ones' weighted by the fade.
void Verbity2Network::readLines (int c, const Steps& steps, int first, double reads[numStages][numBranches][maxGroupSteps]) const
{
    const Channel& channel = c == 0 ? left : right;
    const LineDelays& now = shape.current().delays;
    for (int s = 0; s < numStages; ++s)
        for (int i = 0; i < numBranches; ++i)
        {
            double* values = reads[s][i];
            readRing (channel.line[s][i], channel.position[s][i], now.steps[c][s][i], capacity (s, i), values);
            if (steps.readsMove)
            {
                double old[maxGroupSteps];
                readRing (channel.line[s][i], channel.position[s][i], steps.fadingFrom.delays.steps[c][s][i], capacity (s, i),
                          old);
                for (int t = 0; t < maxGroupSteps && first + t < steps.count; ++t)
                {
                    const double weight = steps.newReadWeight[first + t];
                    values[t] = old[t] * (1.0 - weight) + values[t] * weight;
                }
            }
        }
}

// The writes of the steps that ran, and where the positions stand after them.
void Verbity2Network::writeLines (Channel& channel, const double writes[numStages][numBranches][maxGroupSteps], int numSteps)
{
    for (int s = 0; s < numStages; ++s)
        for (int i = 0; i < numBranches; ++i)
        {
            float* line = channel.line[s][i];
            const RingRun run (channel.position[s][i], capacity (s, i));
            const double* values = writes[s][i];
            if (numSteps == maxGroupSteps && run.contiguous >= maxGroupSteps)
            {
                float* to = line + run.start;
                for (int t = 0; t < maxGroupSteps; ++t)
                    to[t] = (float) values[t];
            }
            else
            {
                for (int t = 0; t < numSteps; ++t)
                    line[run.at (t)] = (float) values[t];
            }
            channel.position[s][i] = run.at (numSteps);
        }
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
