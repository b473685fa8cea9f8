#pragma once

#include "StereoChunk.h"
#include "StereoPeakingFilter.h"

#include <array>
#include <cstddef>

// Fixed colouring at the head of the chain: three peaking cuts per channel at
// staggered octaves, then +6 dB.
class InputStage
{
public:
    static constexpr double outputGain = 1.9952623149688795; // +6 dB
    static constexpr std::array<double, 3> leftCentresHz { 120.0, 480.0, 1920.0 };
    static constexpr std::array<double, 3> rightCentresHz { 240.0, 960.0, 3840.0 };

    void prepare (double sampleRate);

    // The block's input samples in, the conditioned signals out.
    void process (StereoChunk& signal, int numSamples);

    // The filters in the order the signal passes them.
    const StereoPeakingFilter& filter (std::size_t i) const { return filters[i]; }

private:
    std::array<StereoPeakingFilter, 3> filters;
};
