#pragma once

// The decimation shared by the Verbity2 and Bloom networks: at high host rates
// they step once every `length` host samples and ramp their output in between.
class ReverbCycle
{
public:
    explicit ReverbCycle (double length = 1.0) : cycleLength (length) {}

    // floor(sampleRate / 44100) clamped to 1..4
    static double lengthForRate (double sampleRate);

    // A parameter change: the length for the rate, and the cycle starts again.
    void restart (double sampleRate);

    // Keeps the counter below the length (at the start of every block).
    void clampCounter();

    // Counts one host sample; true when a network step is due (counter back to 0).
    bool advance();

    double length() const { return cycleLength; }
    double counter() const { return count; }

    // The up-sample slot that a sample between two steps reads.
    int slot() const { return (int) count; }

private:
    double cycleLength = 1.0; // 1 to 4 host samples per network step
    double count = 0.0;       // host samples since the last network step
};

// Writes a channel's new network output into its up-sample slots so that
// reading slot 0 at the step and slots 1..length-1 afterwards ramps linearly
// from the previous output to the new one.
void writeUpsampleRamp (float* slots, double cycleLength, double newOutput);
