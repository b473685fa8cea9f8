#pragma once

#include "Crossfade.h"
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

    // The same as prepare() for a region that is already all zeros (the
    // engine cleared it while the network was not in use): no time is spent
    // clearing it again.
    void startFromSilence (float* region);

    // How many network steps a change takes to crossfade the lines' reads
    // from the old lengths to the new ones, and to glide the regeneration and
    // the damping base from their old values to the new ones.
    void setFadeSteps (int steps) { shape.setFadeLength (steps); }

    // size, decay, dampen in percent (0..100)
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen,
                             Transition transition = Transition::immediate);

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
    double regeneration() const { return shape.current().regeneration; }
    double dampingBase() const { return shape.current().dampingBase; }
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

    // Each line's buffer is a ring over all its floats, written one slot per
    // step whatever the size; the size only sets how far behind the write
    // position a step reads. So the buffer always holds the line's recent
    // past, and a new size can read it at once (crossfaded from the old read).
    struct Channel
    {
        float* line[numStages][numBranches] {};
        int position[numStages][numBranches] {}; // the slot the next step writes
        double length[numStages][numBranches] {};
        double feedback[numBranches] {};
        double damping[numBranches] {};
        float* upsample = nullptr;
        double draw = 0.0;
    };

    // How many steps back each line reads, by channel: floor(length).
    struct LineDelays
    {
        int steps[2][numStages][numBranches] {};
        bool operator== (const LineDelays& other) const;
    };

    // What size, decay and dampen set for the steps.
    struct Shape
    {
        LineDelays delays;
        double regeneration = 0.0;
        double dampingBase = 0.0;
        bool operator== (const Shape& other) const;
    };

    // The steps of one chunk: the sample each falls on, the network's input
    // there, the damping coefficients drawn for it and, while the shape
    // changes, its regeneration and the weight of the new lengths' reads.
    struct Steps
    {
        int count = 0;
        int sample[StereoChunk::maxSamples];
        double input[2][StereoChunk::maxSamples];
        double dampingCoefficient[2][StereoChunk::maxSamples];
        double regeneration[StereoChunk::maxSamples];
        double newReadWeight[StereoChunk::maxSamples];
        bool crossfading = false;
        bool readsMove = false; // the lengths change, not only decay or dampen
        Shape fadingFrom;       // while crossfading, the shape faded out
    };

    // A group's reads and writes by channel, stage, branch and step.
    struct Group
    {
        double reads[2][numStages][numBranches][maxGroupSteps];
        double writes[2][numStages][numBranches][maxGroupSteps];
        double fedBack[2][numBranches][maxGroupSteps]; // what each step feeds back to the next
    };

    // A line's slots for a group of steps, from `start` on through
    // `contiguous` slots up to the ring's end, then from 0.
    struct RingRun
    {
        int start = 0;
        int contiguous = 0;

        RingRun (int startSlot, int capacity) : start (startSlot), contiguous (capacity - startSlot) {}

        int at (int t) const { return t < contiguous ? start + t : t - contiguous; }
    };

    static int capacity (int stage, int branch) { return verbity2LinePrimes[stage][branch] + bufferSlack; }
    static void readRing (const float* line, int position, int delay, int capacity, double values[maxGroupSteps]);
    static void placeBuffers (Channel& channel, float* channelRegion);
    void seedDraw (Channel& channel);
    void drawRandom();
    static double dampingCoefficient (const Channel& channel, double dampingBase);
    int groupStepsFor (const Steps& steps) const;
    void runSteps (const Steps& steps, double* outputLeft, double* outputRight);
    void runStepsWithAvx2 (const Steps& steps, double* outputLeft, double* outputRight);
    void runStepsInGroups (const Steps& steps, double* outputLeft, double* outputRight);
    int runGroup (const Steps& steps, int first, int count, double* outputLeft, double* outputRight);
    void readLines (int c, const Steps& steps, int first, double reads[numStages][numBranches][maxGroupSteps]) const;
    static void writeLines (Channel& channel, const double writes[numStages][numBranches][maxGroupSteps], int numSteps);
    int runRecurrence (Group& group, const Steps& steps, int first, int count);
    void clearRecirculation();

    GlibcRandom random;
    Channel left, right;
    CrossfadedSetting<Shape> shape;
    double sizeFactorValue = 0.0;
};
