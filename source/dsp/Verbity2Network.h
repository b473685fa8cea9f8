#pragma once

#include "GlibcRandom.h"
#include "ReverbCycle.h"

// Reverb type 0: a 5 x 5 feedback delay network per channel with crossed
// feedback, damping jitter and cycle-based decimation.
class Verbity2Network
{
public:
    // floats of sample memory per channel: 25 lines of (prime + 2) and 7 up-sample slots
    static constexpr int channelRegionLength = 67422;
    static constexpr int regionLength = 2 * channelRegionLength;

    // region: start of this network's part of the engine's sample memory
    // (left set, then right set). Zeroes buffers and state and seeds the draws.
    void prepare (float* region, GlibcRandom& random);

    // size, decay, dampen in percent (0..100)
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);

    // One host sample; uL/uR are the wet signal before the shared output stage.
    void process (double xL, double xR, ReverbCycle& cycle, double& uL, double& uR);

    // The per-sample draws made after the mix, only while this type is selected.
    void drawRandom (GlibcRandom& random);
};
