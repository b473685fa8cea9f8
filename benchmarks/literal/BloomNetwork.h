#pragma once

#include "ReverbCycle.h"

namespace literal
{
// Reverb type 1: up to 26 long all-passes between a sine and an arc sine.
class BloomNetwork
{
public:
    static constexpr int numStages = 26;
    static constexpr int upsampleSlots = 7;
    static constexpr int lineRegionLength = 472848;

    // 52 stage buffers (pairs of D_k + 1 floats) then 7 + 7 up-sample slots
    static constexpr int regionLength = lineRegionLength + 2 * upsampleSlots;

    void prepare (float* region);
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);
    void process (double xL, double xR, ReverbCycle& cycle, double& uL, double& uR);

    // The delay of stage k (1..26) in network steps.
    static double stageDelay (int k);

    double activeStages() const { return activeStageCount; }
    double averagingThreshold() const { return averagingLimit; }
    double feedbackGain() const { return gain; }

private:
    struct Stage
    {
        float* leftLine = nullptr;
        float* rightLine = nullptr;
        double position = 0.0;
        double delay = 0.0;
        double leftMemory = 0.0;
        double rightMemory = 0.0;
    };

    void step (double xL, double xR, double& vL, double& vR);
    static void runStage (Stage& stage, double& a, double& b);
    static void average (double& value, double& memory);

    Stage stages[numStages]; // stages[k - 1] is stage k
    float* leftUpsample = nullptr;
    float* rightUpsample = nullptr;
    double feedbackLeft = 0.0;
    double feedbackRight = 0.0;
    double activeStageCount = 0.0; // Z
    double averagingLimit = 0.0;   // A
    double gain = 0.0;             // g
};
} // namespace literal
