#pragma once

#include <array>

// The plug-in's fourteen parameters in host order, which is also the order in
// which changed values are pushed into the engine. `sliderInput` is the
// engine's 1-based slider input that the parameter feeds.
struct ParameterSpec
{
    const char* id;
    const char* name;
    float minValue;
    float maxValue;
    float step;
    float defaultValue;
    const char* label;
    int sliderInput;
    bool isChoice;
};

inline constexpr int numParameters = 14;

inline constexpr std::array<ParameterSpec, numParameters> parameterTable { {
    { "chorusLevel",   "Chorus Level (%)",   0.0f,    100.0f,  1.0f, 45.0f,  "%",    1, false },
    { "chorusEQ",      "Chorus EQ (LO-HI)",  0.0f,    100.0f,  1.0f, 50.0f,  "%",    5, false },
    { "delayMix",      "Delay Mix (%)",      0.0f,    100.0f,  1.0f, 30.0f,  "%",    2, false },
    { "delayTime",     "Delay Time (ms)",    100.0f,  1000.0f, 1.0f, 375.0f, " ms",  3, false },
    { "delayFeedback", "Delay Feedback (%)", 0.0f,    95.0f,   1.0f, 26.0f,  "%",    4, false },
    { "reverbType",    "Reverb Type",        0.0f,    2.0f,    1.0f, 0.0f,   "",     6, true },
    { "reverbSize",    "Reverb Size (%)",    0.0f,    100.0f,  1.0f, 75.0f,  "%",    7, false },
    { "reverbDecay",   "Reverb Decay (%)",   0.0f,    100.0f,  1.0f, 65.0f,  "%",    8, false },
    { "reverbDampen",  "Reverb Dampen (%)",  0.0f,    100.0f,  1.0f, 25.0f,  "%",    9, false },
    { "preDelay",      "Pre-Delay (ms)",     0.0f,    100.0f,  0.1f, 0.0f,   " ms", 10, false },
    { "highPass",      "High-Pass (Hz)",     50.0f,   300.0f,  5.0f, 140.0f, " Hz", 11, false },
    { "lowPass",       "Low-Pass (kHz)",     1.0f,    20.0f,   0.1f, 10.0f,  " kHz", 12, false },
    { "width",         "Width (%)",          -150.0f, 150.0f,  1.0f, 100.0f, "%",   13, false },
    { "reverbMix",     "Reverb Mix (%)",     0.0f,    100.0f,  1.0f, 50.0f,  "%",   14, false },
} };

inline constexpr std::array<const char*, 3> reverbTypeNames { "Verbity2", "Bloom", "Dattorro" };
