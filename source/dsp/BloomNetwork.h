#pragma once

#include "Crossfade.h"
#include "ReverbCycle.h"
#include "StereoChunk.h"

// D_k for the Bloom stages k = 1..26, in network steps.
inline constexpr int bloomStageDelays[26] = {
    4179, 4295, 4849, 5009, 5501, 5837, 6001, 6505, 6817, 7321, 7981, 8309, 8461,
    8785, 8981, 9521, 9809, 10597, 11129, 11965, 13045, 13561, 13817, 14357, 14617, 15149,
};

// Reverb type 1: up to 26 long all-passes between a sine and an arc sine.
class BloomNetwork
{
public:
    static constexpr int numStages = 26;
    static constexpr int upsampleSlots = 7;

    // 52 stage buffers, a left and a right one of D_k + 1 floats per stage
    static constexpr int lineRegionLength = [] {
        int floats = 0;
        for (int delay : bloomStageDelays)
            floats += 2 * (delay + 1);
        return floats;
    }();
    // then 7 + 7 up-sample slots
    static constexpr int regionLength = lineRegionLength + 2 * upsampleSlots;

    void prepare (float* region);

    // The same as prepare() for a region that is already all zeros (the
    // engine cleared it while the network was not in use).
    void startFromSilence (float* region);

    // How many network steps a change takes to crossfade each stage from its
    // old part in the chain (left out, all-pass, all-pass and average) to its
    // new one, and the feedback gain from its old value to the new one.
    void setFadeSteps (int steps) { shape.setFadeLength (steps); }

    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen,
                             Transition transition = Transition::immediate);

    // The frame's high-passed signal in, the wet signal before the frame's
    // output stage out.
    void process (StereoChunk& signal, int numSamples, ReverbCycle& cycle);

    // The delay of stage k (1..26) in network steps.
    static double stageDelay (int k) { return bloomStageDelays[k - 1]; }

    // The feedback gain g that a decay (percent) picks: 0, 1/16, 1/8, 1/4, 1/2 or 1.
    static double feedbackGainFor (double reverbDecay);

    double activeStages() const { return activeStageCount; }
    double averagingThreshold() const { return averagingLimit; }
    double feedbackGain() const { return shape.current().gain; }

private:
    struct Stage
    {
        float* leftLine = nullptr;
        float* rightLine = nullptr;
        int position = 0;
        int delay = 0;
        double leftMemory = 0.0;
        double rightMemory = 0.0;
    };

    // Which stages run and how, and the feedback gain.
    struct Shape
    {
        int firstActive = numStages;   // chain index of stage Z (numStages: none active)
        int firstAveraged = numStages; // chain index of stage A - 1 (numStages: none averaged)
        double gain = 0.0;             // g
        bool operator== (const Shape& other) const;
    };

    void clearStagesComingIn();
    void step (double xL, double xR, double& vL, double& vR);
    void stepWhileChanging (double xL, double xR, double& vL, double& vR);
    void finishStep (double a, double b, double gain, double& vL, double& vR);

    // In the order the chain runs them: stages[0] is stage 26, stages[25] stage 1.
    Stage stages[numStages];
    float* leftUpsample = nullptr;
    float* rightUpsample = nullptr;
    double feedbackLeft = 0.0;
    double feedbackRight = 0.0;
    double activeStageCount = 0.0; // Z
    double averagingLimit = 0.0;   // A
    CrossfadedSetting<Shape> shape;
    unsigned fadesMadeReady = 0;
};
