#pragma once

#include "BloomNetwork.h"
#include "Chorus.h"
#include "DattorroNetwork.h"
#include "GlibcRandom.h"
#include "InputStage.h"
#include "PingPongDelay.h"
#include "ReverbCycle.h"
#include "ReverbFrame.h"
#include "SampleMemoryLayout.h"
#include "Verbity2Network.h"

#include <array>
#include <vector>

namespace literal
{
// The sample-level engine: input stage, chorus, ping-pong delay and the
// reverb section, every delay line a region of one flat float memory.
// Prepare it before the first block; processing allocates nothing.
class LumaireVerbDSP
{
public:
    std::vector<float> memory;
    double sampleRate = 44100.0;

    static constexpr int numSliderInputs = 14;

    // Slider input numbers (1-based), in the order of sliderInputs.
    enum SliderInput
    {
        chorusLevel = 1,
        delayMix,
        delayTime,
        delayFeedback,
        chorusEQ,
        reverbType,
        reverbSize,
        reverbDecay,
        reverbDampen,
        preDelay,
        highPass,
        lowPass,
        width,
        reverbMix,
    };

    static constexpr std::array<double, numSliderInputs> builtInDefaults {
        45.0, 30.0, 375.0, 26.0, 50.0, 0.0, 75.0, 65.0, 25.0, 0.0, 140.0, 10.0, 100.0, 50.0,
    };

    // Raw parameter values in their own units; index 0 is slider input 1.
    std::array<double, numSliderInputs> sliderInputs {};

    static constexpr double smoothingHz = 10.0;

    SampleMemoryLayout layout;

    // Derived values kept by the engine itself (the stages hold their own).
    double delayMixTarget = 0.0;
    double delayFeedbackTarget = 0.0;
    double reverbMixTarget = 0.0;
    double reverbTypeValue = 0.0;

    double smoothingCoefficient = 0.0;
    double smoothedReverbMix = 0.0;
    double smoothedDelayMix = 0.0;
    double smoothedDelayFeedback = 0.0;

    InputStage inputStage;
    Chorus chorus;
    PingPongDelay delay;
    ReverbFrame frame;
    ReverbCycle cycle;
    GlibcRandom random;
    Verbity2Network verbity2;
    BloomNetwork bloom;
    DattorroNetwork dattorro;

    LumaireVerbDSP() = default;
    LumaireVerbDSP (const LumaireVerbDSP&) = delete; // the stages point into memory
    LumaireVerbDSP& operator= (const LumaireVerbDSP&) = delete;

    // number: 1 to 14; other numbers are ignored (and read as 0).
    void setSliderInput (int number, double value);
    double getSliderInput (int number) const;

    // Sizes and zeroes the memory, writes the built-in defaults into the
    // slider inputs, resets every stage and recomputes with slider().
    void prepare (double newSampleRate);

    // Recomputes every derived value from the slider inputs and restarts the reverb cycle.
    void slider();

    // Processes channel 0 (left) and channel 1 (right, or channel 0 again for a
    // single channel) in place; further channels are left alone.
    void processBlock (float* const* channels, int numChannels, int numSamples);

    float* regionAt (double base) { return memory.data() + SampleMemoryLayout::index (base); }

private:
    void prepareStages();
    void smoothControls();
    void processSample (float& leftSample, float& rightSample);
};
} // namespace literal
