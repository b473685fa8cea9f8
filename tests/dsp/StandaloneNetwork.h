#pragma once

// A reverb network that runs on the reverb cycle (Verbity2, Bloom), prepared
// on a memory of its own with untouched sentinels on both sides, so that a
// test sees every write outside the network's region.

#include "EngineHarness.h"
#include "ReverbCycle.h"

#include <vector>

namespace harness
{
constexpr float sentinel = 7.0f;
constexpr int margin = 16;

template <typename Network>
struct StandaloneNetwork
{
    std::vector<float> memory = std::vector<float> (Network::regionLength + 2 * margin, sentinel);
    Network network;
    ReverbCycle cycle;

    StandaloneNetwork (double size, double decay, double dampen, double cycleLength = 1.0) : cycle (cycleLength)
    {
        network.prepare (memory.data() + margin);
        network.updateCoefficients (size, decay, dampen);
    }

    void process (double xL, double xR, double& uL, double& uR)
    {
        processSample (xL, xR, uL, uR, [this] (StereoChunk& c, int n) { network.process (c, n, cycle); });
    }
};
} // namespace harness
