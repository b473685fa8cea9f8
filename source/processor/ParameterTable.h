#pragma once

#include "LumaireVerbDSP.h"
#include "ReverbType.h"

#include <array>

// A parameter named by the engine's slider input that it feeds (each feeds
// its own): a name the compiler checks, where an ID string would only fail
// when looked up.
using ParameterName = LumaireVerbDSP::SliderInput;

// The plug-in's parameters in host order, which is also the order in which
// changed values are pushed into the engine. This table is where the
// parameter facts are written; the engine, which knows no parameters, keeps
// its own input names and defaults in slider order, and the checks below
// hold them equal.
struct ParameterEntry
{
    ParameterName sliderInput;
    const char* id;
    const char* name;
    float minValue;
    float maxValue;
    float step;
    float defaultValue;
    const char* label;
    bool isChoice;

    // Decimals of the value text: as many as the step has (one for 0.1,
    // none for 1 or 5). The step is a float, so 0.1 is whole only nearly.
    constexpr int decimals() const
    {
        const auto isNearlyWhole = [] (double value)
        {
            const auto off = value - (double) (long long) (value + 0.5);
            return off < 1.0e-6 && off > -1.0e-6;
        };
        constexpr int maxDecimals = 6;
        int places = 0;
        for (double scaled = step; ! isNearlyWhole (scaled) && places < maxDecimals; scaled *= 10.0)
            ++places;
        return places;
    }
};

inline constexpr int numParameters = LumaireVerbDSP::numSliderInputs;

// The host's bypass, listed after the table's parameters by the formats whose
// adapter is the plug-in's own (CLAP; LV2 designates a port instead) and kept
// by the host, not in the plug-in's state. The VST 3 wrapper lists its own.
inline constexpr const char* bypassParameterId = "bypass";

inline constexpr std::array<ParameterEntry, numParameters> parameterTable { {
    { LumaireVerbDSP::chorusLevel,   "chorusLevel",   "Chorus Level (%)",   0.0f,    100.0f,  1.0f, 45.0f,  "%",    false },
    { LumaireVerbDSP::chorusEQ,      "chorusEQ",      "Chorus EQ (LO-HI)",  0.0f,    100.0f,  1.0f, 50.0f,  "%",    false },
    { LumaireVerbDSP::delayMix,      "delayMix",      "Delay Mix (%)",      0.0f,    100.0f,  1.0f, 30.0f,  "%",    false },
    { LumaireVerbDSP::delayTime,     "delayTime",     "Delay Time (ms)",    100.0f,  1000.0f, 1.0f, 375.0f, " ms",  false },
    { LumaireVerbDSP::delayFeedback, "delayFeedback", "Delay Feedback (%)", 0.0f,    95.0f,   1.0f, 26.0f,  "%",    false },
    { LumaireVerbDSP::reverbType,    "reverbType",    "Reverb Type",        0.0f,    2.0f,    1.0f, 0.0f,   "",     true },
    { LumaireVerbDSP::reverbSize,    "reverbSize",    "Reverb Size (%)",    0.0f,    100.0f,  1.0f, 75.0f,  "%",    false },
    { LumaireVerbDSP::reverbDecay,   "reverbDecay",   "Reverb Decay (%)",   0.0f,    100.0f,  1.0f, 65.0f,  "%",    false },
    { LumaireVerbDSP::reverbDampen,  "reverbDampen",  "Reverb Dampen (%)",  0.0f,    100.0f,  1.0f, 25.0f,  "%",    false },
    { LumaireVerbDSP::preDelay,      "preDelay",      "Pre-Delay (ms)",     0.0f,    100.0f,  0.1f, 0.0f,   " ms",  false },
    { LumaireVerbDSP::highPass,      "highPass",      "High-Pass (Hz)",     50.0f,   300.0f,  5.0f, 140.0f, " Hz",  false },
    { LumaireVerbDSP::lowPass,       "lowPass",       "Low-Pass (kHz)",     1.0f,    20.0f,   0.1f, 10.0f,  " kHz", false },
    { LumaireVerbDSP::width,         "width",         "Width (%)",          -150.0f, 150.0f,  1.0f, 100.0f, "%",    false },
    { LumaireVerbDSP::reverbMix,     "reverbMix",     "Reverb Mix (%)",     0.0f,    100.0f,  1.0f, 50.0f,  "%",    false },
} };

// Where a parameter stands in the table (host and push order).
constexpr size_t parameterIndex (ParameterName parameter)
{
    size_t index = 0;
    while (index < parameterTable.size() && parameterTable[index].sliderInput != parameter)
        ++index;
    return index;
}

constexpr const ParameterEntry& parameterEntry (ParameterName parameter)
{
    return parameterTable[parameterIndex (parameter)];
}

namespace ParameterTableChecks
{
// Exact equality, which is meant here: the same number written twice.
constexpr bool same (double a, double b) { return ! (a < b || b < a); }

constexpr bool sameText (const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// The ID and the input of each row name one thing: two rows whose inputs
// were swapped (chorus EQ and reverb mix share default and range, so the
// defaults alone would not tell) no longer compile.
constexpr bool idsNameTheirSliderInputs()
{
    for (const auto& entry : parameterTable)
        if (! sameText (entry.id, LumaireVerbDSP::sliderInputNames[(size_t) entry.sliderInput - 1]))
            return false;
    return true;
}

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
static_assert (idsNameTheirSliderInputs(), "each parameter feeds the slider input of its own name");
static_assert (parameterEntry (LumaireVerbDSP::preDelay).decimals() == 1 && parameterEntry (LumaireVerbDSP::highPass).decimals() == 0,
               "value texts have the step's decimals");
static_assert (defaultsMatchTheEngine(), "the engine's built-in defaults are the parameters' defaults");
static_assert (choicesMatchTheReverbTypes(), "the reverb type's range covers its names");
} // namespace ParameterTableChecks
