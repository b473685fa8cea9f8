#pragma once

// Runs a prepared engine over whole signals in host-sized blocks, and single
// samples through the engine's stages.

#include "LumaireVerbDSP.h"
#include "StereoChunk.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace harness
{
struct Stereo
{
    std::vector<float> left, right;
};

inline std::unique_ptr<LumaireVerbDSP> preparedEngine (double sampleRate,
                                                       std::initializer_list<std::pair<int, double>> settings = {})
{
    auto dsp = std::make_unique<LumaireVerbDSP>();
    dsp->prepare (sampleRate);
    for (const auto& [number, value] : settings)
    {
        dsp->setSliderInput (number, value);
        dsp->slider();
    }
    return dsp;
}

// One stereo sample through a stage that processes chunks: process (chunk, 1).
template <typename Process>
void processSample (double xL, double xR, double& outL, double& outR, Process&& process)
{
    StereoChunk chunk;
    chunk.left[0] = xL;
    chunk.right[0] = xR;
    process (chunk, 1);
    outL = chunk.left[0];
    outR = chunk.right[0];
}

inline Stereo run (LumaireVerbDSP& dsp, Stereo signal, int blockSize = 512)
{
    const int length = (int) signal.left.size();
    for (int start = 0; start < length; start += blockSize)
    {
        float* channels[] = { signal.left.data() + start, signal.right.data() + start };
        dsp.processBlock (channels, 2, std::min (blockSize, length - start));
    }
    return signal;
}
} // namespace harness
