#pragma once

#include "GlibcRandom.h"
#include "ReverbCycle.h"
#include "StereoChunk.h"

// Base primes of the Verbity2 lines, by stage (rows) and branch (columns).
// Sorted in descending order they are dealt out column by column, which is
// also their order in memory.
inline constexpr int verbity2LinePrimes[5][5] = {
    { 5003, 4349, 3323, 2141, 677 },
    { 4951, 4157, 2791, 1811, 643 },
    { 4919, 3929, 2767, 1733, 439 },
    { 4799, 3529, 2389, 1171, 349 },
    { 4751, 3329, 2347, 787, 281 },
};

// Reverb type 0: a 5 x 5 feedback delay network per channel with crossed
// feedback, damping jitter and cycle-based decimation.
class Verbity2Network
{
public:
    static constexpr int numStages = 5;
    static constexpr int numBranches = 5;
    static constexpr int upsampleSlots = 7;
    static constexpr int bufferSlack = 2; // each line's buffer holds its prime + 2 floats

    // floats of sample memory per channel: the 25 line buffers, then the up-sample slots
    static constexpr int channelRegionLength = [] {
        int floats = upsampleSlots;
        for (const auto& stage : verbity2LinePrimes)
            for (int prime : stage)
                floats += prime + bufferSlack;
        return floats;
    }();
    static constexpr int regionLength = 2 * channelRegionLength;

    // |g| (regeneration times a damping memory) beyond which the loop counts
    // as run away and is emptied; see hasRunAway().
    static constexpr double runawayThreshold = 64.0;

    // region: start of this network's part of the engine's sample memory
    // (left set, then right set). Zeroes buffers and state and seeds the draws.
    void prepare (float* region);

    // size, decay, dampen in percent (0..100)
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);

    // The frame's high-passed signal in, the wet signal before the frame's
    // output stage out; draws the damping jitter for every sample.
    void process (StereoChunk& signal, int numSamples, ReverbCycle& cycle);

    // The prime a line's buffer is sized from (stage, branch counted from 0).
    static double basePrime (int stage, int branch) { return verbity2LinePrimes[stage][branch]; }
    // Where the line's buffer starts inside a channel's part of the region.
    static int bufferOffset (int stage, int branch);
    // The factor from a left line's length to the right line's length.
    static double rightLengthFactor (int stage, int branch);

    double sizeFactor() const { return sizeFactorValue; }
    double regeneration() const { return regenerationValue; }
    double dampingBase() const { return dampingBaseValue; }
    double leftLength (int stage, int branch) const { return left.length[stage][branch]; }
    double rightLength (int stage, int branch) const { return right.length[stage][branch]; }
    double leftDraw() const { return left.draw; }
    double rightDraw() const { return right.draw; }

private:
    // A line gives back what it was given floor(length) steps earlier, and
    // floor(length) is at least 8 for every size. Within a group of that many
    // steps, then, no line is read after being written, so a group makes all
    // its reads first, then runs the one recurrence (the damping of the fed
    // back values) step by step, then makes all its writes.
    static constexpr int maxGroupSteps = 8;

    struct Channel
    {
        float* line[numStages][numBranches] {};
        int position[numStages][numBranches] {};
        double length[numStages][numBranches] {};
        int lastSlot[numStages][numBranches] {}; // floor(length): a position beyond it wraps to 0
        double feedback[numBranches] {};
        double damping[numBranches] {};
        float* upsample = nullptr;
        double draw = 0.0;
    };

    // The steps of one chunk: the sample each falls on, the network's input
    // there and the damping coefficients drawn for it.
    struct Steps
    {
        int count = 0;
        int sample[StereoChunk::maxSamples];
        double input[2][StereoChunk::maxSamples];
        double dampingCoefficient[2][StereoChunk::maxSamples];
    };

    // Where a line's group of steps writes and reads: the first step writes
    // at firstWrite, every step t then reads at the position after its write,
    // which the next step writes. Those positions run from `start` through
    // `contiguous` slots up to the last one, and then from 0.
    struct LineRun
    {
        int firstWrite = 0;
        int start = 0;
        int contiguous = 0;

        // The position t steps after firstWrite, for t >= 1.
        int after (int t) const { return t - 1 < contiguous ? start + t - 1 : t - 1 - contiguous; }
    };

    // A group's reads and writes by channel, stage, branch and step.
    struct Group
    {
        double reads[2][numStages][numBranches][maxGroupSteps];
        double writes[2][numStages][numBranches][maxGroupSteps];
        double fedBack[2][numBranches][maxGroupSteps]; // what each step feeds back to the next
        LineRun runs[2][numStages][numBranches];
    };

    static void placeBuffers (Channel& channel, float* channelRegion);
    void seedDraw (Channel& channel);
    void drawRandom();
    double dampingCoefficient (const Channel& channel) const;
    void runSteps (const Steps& steps, double* outputLeft, double* outputRight);
    void runStepsWithAvx2 (const Steps& steps, double* outputLeft, double* outputRight);
    void runStepsInGroups (const Steps& steps, double* outputLeft, double* outputRight);
    int runGroup (const Steps& steps, int first, int count, double* outputLeft, double* outputRight);
    static void readLines (const Channel& channel, double reads[numStages][numBranches][maxGroupSteps],
                           LineRun runs[numStages][numBranches]);
    static void writeLines (Channel& channel, const double writes[numStages][numBranches][maxGroupSteps],
                            const LineRun runs[numStages][numBranches], int numSteps);
    int runRecurrence (Group& group, const Steps& steps, int first, int count);
    void clearRecirculation();

    GlibcRandom random;
    Channel left, right;
    int groupSteps = maxGroupSteps;
    double sizeFactorValue = 0.0;
    double regenerationValue = 0.0;
    double dampingBaseValue = 0.0;
};
