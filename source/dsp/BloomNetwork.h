#pragma once

#include "ReverbCycle.h"

// Reverb type 1: up to 26 long all-passes between a sine and an arc sine.
class BloomNetwork
{
public:
    // 52 stage buffers (pairs of D_k + 1 floats) then 7 + 7 up-sample slots
    static constexpr int regionLength = 472848 + 14;

    void prepare (float* region);
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);
    void process (double xL, double xR, ReverbCycle& cycle, double& uL, double& uR);
};
