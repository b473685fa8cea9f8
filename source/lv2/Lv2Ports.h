#pragma once

#include "ParameterTable.h"

#include <cstdint>
#include <optional>

// The module's LV2 ports, by index: the description the build writes
// (Lv2Turtle) and the instance that connects them (Lv2PluginInstance) both
// take them from here. Stereo audio in and out, then one input control port
// per parameter in table order (its symbol the parameter ID, its values in
// the parameter's real units), then the host's on/off switch.
namespace Lv2Ports
{
inline constexpr std::uint32_t audioInLeft = 0;
inline constexpr std::uint32_t audioInRight = 1;
inline constexpr std::uint32_t audioOutLeft = 2;
inline constexpr std::uint32_t audioOutRight = 3;
inline constexpr std::uint32_t firstParameter = 4;
// lv2:enabled: 1 processes, 0 bypasses (the opposite sense of a bypass
// parameter).
inline constexpr std::uint32_t enabled = firstParameter + (std::uint32_t) numParameters;
inline constexpr std::uint32_t count = enabled + 1;

inline constexpr const char* enabledSymbol = "enabled";

constexpr std::uint32_t forParameter (size_t parameterIndex)
{
    return firstParameter + (std::uint32_t) parameterIndex;
}

// The parameter (table index) that a port carries, if it carries one.
constexpr std::optional<size_t> parameterAt (std::uint32_t port)
{
    if (port < firstParameter || port >= enabled)
        return std::nullopt;
    return (size_t) (port - firstParameter);
}
} // namespace Lv2Ports
