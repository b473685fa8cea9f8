#pragma once

#include "EngineMath.h"

#include <array>

// The network a reverb type value selects: 0, 1 or 2 within the engine's
// tolerance; any other value selects none, and the input passes through.
enum class ReverbType
{
    verbity2,
    bloom,
    dattorro,
    none
};

// The types' names, by value: the reverb type parameter's choices, and what
// the tools print.
inline constexpr std::array<const char*, 3> reverbTypeNames { "Verbity2", "Bloom", "Dattorro" };

inline ReverbType reverbTypeFor (double value)
{
    if (EngineMath::equal (value, 0.0))
        return ReverbType::verbity2;
    if (EngineMath::equal (value, 1.0))
        return ReverbType::bloom;
    if (EngineMath::equal (value, 2.0))
        return ReverbType::dattorro;
    return ReverbType::none;
}
