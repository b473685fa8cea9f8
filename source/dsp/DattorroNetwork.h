#pragma once

// Reverb type 2: a modulated plate with four input all-passes and a
// two-half figure-of-eight tank.
class DattorroNetwork
{
public:
    static constexpr int regionLength = 20191;

    void prepare (float* region, double sampleRate);
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);
    void process (double xL, double xR, double& uL, double& uR);
};
