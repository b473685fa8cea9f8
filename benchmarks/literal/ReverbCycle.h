#pragma once

namespace literal
{
// The decimation shared by the Verbity2 and Bloom networks: at high host rates
// they step once every `length` host samples and ramp their output in between.
struct ReverbCycle
{
    double length = 1.0;  // 1 to 4 host samples per network step
    double counter = 0.0; // host samples since the last network step

    // floor(sampleRate / 44100) clamped to 1..4
    static double lengthForRate (double sampleRate);

    // Counts one host sample; true when a network step is due (counter back to 0).
    bool advance();
};

// Writes a channel's new network output into its up-sample slots so that
// reading slot 0 at the step and slots 1..length-1 afterwards ramps linearly
// from the previous output to the new one.
void writeUpsampleRamp (float* slots, double cycleLength, double newOutput);
} // namespace literal
