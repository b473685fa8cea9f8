#pragma once

#include "GlibcRandom.h"
#include "ReverbCycle.h"

namespace literal
{
// Reverb type 0: a 5 x 5 feedback delay network per channel with crossed
// feedback, damping jitter and cycle-based decimation.
class Verbity2Network
{
public:
    static constexpr int numStages = 5;
    static constexpr int numBranches = 5;
    static constexpr int linesPerChannel = numStages * numBranches;
    static constexpr int upsampleSlots = 7;

    // floats of sample memory per channel: 25 lines of (prime + 2) and 7 up-sample slots
    static constexpr int channelRegionLength = 67422;
    static constexpr int regionLength = 2 * channelRegionLength;

    // |g| (regeneration times a damping memory) beyond which the loop counts
    // as run away and is emptied; see hasRunAway().
    static constexpr double runawayThreshold = 64.0;

    // region: start of this network's part of the engine's sample memory
    // (left set, then right set). Zeroes buffers and state and seeds the draws.
    void prepare (float* region, GlibcRandom& random);

    // size, decay, dampen in percent (0..100)
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);

    // One host sample; uL/uR are the wet signal before the shared output stage.
    void process (double xL, double xR, ReverbCycle& cycle, double& uL, double& uR);

    // The per-sample draws made after the mix, only while this type is selected.
    void drawRandom (GlibcRandom& random);

    // The prime a line's buffer is sized from (stage, branch counted from 0).
    static double basePrime (int stage, int branch);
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
    struct Channel
    {
        float* line[numStages][numBranches] {};
        double position[numStages][numBranches] {};
        double length[numStages][numBranches] {};
        double feedback[numBranches] {};
        double damping[numBranches] {};
        double stageOutput[numBranches] {}; // stage-5 outputs y1..y5 of the last step
        float* upsample = nullptr;
        double dampingCoefficient = 0.0;
        double draw = 0.0;
    };

    static void placeBuffers (Channel& channel, float* channelRegion);
    static void seedDraw (Channel& channel, GlibcRandom& random);
    static void updateDamping (Channel& channel, double coefficient);
    bool hasRunAway (const Channel& channel) const;
    void clearRecirculation();
    void propagate (Channel& channel, double input) const;
    static void advanceAndRead (Channel& channel, int stage, double* outputs);
    void mixCrossFeedback();
    static double channelOutput (const Channel& channel);
    double nextDampingCoefficient (const Channel& channel) const;

    Channel left, right;
    double sizeFactorValue = 0.0;
    double regenerationValue = 0.0;
    double dampingBaseValue = 0.0;
};
} // namespace literal
