#pragma once

#include "ParameterTable.h"

#include <atomic>
#include <cstdint>
#include <cstring>

enum class PushKind
{
    changedOnly, // start of a block: only values whose bit pattern changed
    full         // end of preparation: every value, whatever was pushed before
};

// Copies live parameter values into the engine's slider inputs, recomputing
// the engine after each one. Values are compared as bit patterns, so 0.0 and
// -0.0 differ and a NaN that keeps its pattern counts as unchanged. All values
// are loaded before any comparison, so one push works on one snapshot.
template <typename Engine>
void pushParameters (const std::array<std::atomic<float>*, numParameters>& liveValues,
                     std::array<float, numParameters>& lastPushed,
                     Engine& engine,
                     PushKind kind)
{
    std::array<float, numParameters> snapshot;
    for (size_t i = 0; i < snapshot.size(); ++i)
        snapshot[i] = liveValues[i]->load();

    const auto bitsOf = [] (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    };

    for (size_t i = 0; i < snapshot.size(); ++i)
    {
        if (kind == PushKind::changedOnly && bitsOf (snapshot[i]) == bitsOf (lastPushed[i]))
            continue;

        engine.setSliderInput (parameterTable[i].sliderInput, (double) snapshot[i]);
        engine.slider();
        lastPushed[i] = snapshot[i];
    }
}
