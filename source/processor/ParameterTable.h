#pragma once

#include "LumaireVerbDSP.h"
#include "ReverbType.h"

#include <array>

// The plug-in's parameters in host order, which is also the order in which
// changed values are pushed into the engine. `sliderInput` is the engine's
// 1-based slider input that the parameter feeds. This table is where the
// parameter facts are written; the engine, which knows no parameters, keeps
// its own defaults in slider order, and the checks below hold them equal.
struct ParameterEntry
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

inline constexpr int numParameters = LumaireVerbDSP::numSliderInputs;

inline constexpr std::array<ParameterEntry, numParameters> parameterTable { {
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

namespace ParameterTableChecks
{
// Exact equality, which is meant here: the same number written twice.
constexpr bool same (double a, double b) { return ! (a < b || b < a); }

constexpr bool feedsEverySliderInputOnce()
{
    for (int input = 1; input <= numParameters; ++input)
    {
        int feeding = 0;
        for (const auto& entry : parameterTable)
            feeding += entry.sliderInput == input ? 1 : 0;
        if (feeding != 1)
            return false;
    }
    return true;
}

constexpr bool defaultsMatchTheEngine()
{
    for (const auto& entry : parameterTable)
        if (! same (entry.defaultValue, LumaireVerbDSP::builtInDefaults[(size_t) entry.sliderInput - 1]))
            return false;
    return true;
}

constexpr bool choicesMatchTheReverbTypes()
{
    for (const auto& entry : parameterTable)
        if (entry.isChoice && ! same (entry.maxValue, (double) reverbTypeNames.size() - 1.0))
            return false;
    return true;
}

static_assert (feedsEverySliderInputOnce(), "each parameter feeds its own slider input");
static_assert (defaultsMatchTheEngine(), "the engine's built-in defaults are the parameters' defaults");
static_assert (choicesMatchTheReverbTypes(), "the reverb type's range covers its names");
} // namespace ParameterTableChecks
