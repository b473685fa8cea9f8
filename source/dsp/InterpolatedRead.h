#pragma once

#include "EngineMath.h"
#include "StereoValue.h"

#include <cstddef>

// Reads a left and a right line of `length` floats at fractional positions
// 0 <= position < length, each interpolating linearly between the sample at
// floor(position) and the next one (the first again after the last).
inline StereoValue readInterpolated (const float* left, const float* right, double length, double leftPosition,
                                     double rightPosition)
{
    const double iL = std::floor (leftPosition);
    const double iR = std::floor (rightPosition);
    const StereoValue f = stereo (leftPosition - iL, rightPosition - iR);
    const auto jL = (std::size_t) EngineMath::wrapOnce (iL + 1.0, length);
    const auto jR = (std::size_t) EngineMath::wrapOnce (iR + 1.0, length);
    const StereoValue here = stereo (left[(std::size_t) iL], right[(std::size_t) iR]);
    const StereoValue next = stereo (left[jL], right[jR]);
    return here * (1.0 - f) + next * f;
}
