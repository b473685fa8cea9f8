#pragma once

#include "PeakingFilter.h"

#include <array>
#include <cstddef>

namespace literal
{
// Fixed colouring at the head of the chain: three peaking cuts per channel at
// staggered octaves, then +6 dB.
class InputStage
{
public:
    static constexpr double outputGain = 1.9952623149688795; // +6 dB
    static constexpr std::array<double, 3> leftCentresHz { 120.0, 480.0, 1920.0 };
    static constexpr std::array<double, 3> rightCentresHz { 240.0, 960.0, 3840.0 };

    std::array<PeakingFilter, 3> left;
    std::array<PeakingFilter, 3> right;

    void prepare (double sampleRate);

    // inL, inR: the block's input samples; xL, xR: the conditioned signals.
    void process (double inL, double inR, double& xL, double& xR);
};
} // namespace literal
