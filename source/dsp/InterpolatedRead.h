#pragma once

#include "EngineMath.h"

#include <cstddef>

// Reads a line of `length` floats at a fractional position 0 <= position <
// length, interpolating linearly between the sample at floor(position) and
// the next one (the first again after the last).
inline double readInterpolated (const float* line, double length, double position)
{
    const double i = std::floor (position);
    const double f = position - i;
    const double j = EngineMath::wrapOnce (i + 1.0, length);
    return (double) line[(std::size_t) i] * (1.0 - f) + (double) line[(std::size_t) j] * f;
}
