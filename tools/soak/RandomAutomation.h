#pragma once

#include "LcgNoise.h"
#include "LumaireVerbDSP.h"

#include <random>

// Random host automation of all fourteen parameters, as the processor hands
// it to the engine: every change writes one slider input and recomputes with
// slider(). Values are drawn inside each parameter's range and on its step,
// a quarter of them at each end of the range. The reverb type switches on a
// schedule of its own (every 0.2 to 3 seconds), so that most switches land
// in a ringing tail rather than a burst.
class RandomAutomation
{
public:
    RandomAutomation (std::uint32_t seed, double sampleRate);

    // A host block: 1 to 1024 samples.
    int nextBlockSize();

    // An offset inside a block of the given size (at least 2) at which the
    // host splits it for a change.
    int splitOffset (int blockSize);

    // Changes one to three of the thirteen parameters other than the type.
    void changeSome (LumaireVerbDSP& dsp);

    // Switches the reverb type when its time has come; called once per block
    // with the block's length.
    void advanceTypeSchedule (LumaireVerbDSP& dsp, int blockSize);

    // The input: bursts of full-scale noise (0.1 to 2 s) between silences
    // (0.5 to 5 s) in which the tails ring out.
    void fillInput (float* left, float* right, int numSamples);

private:
    double uniform (double low, double high);
    int uniformInt (int low, int high);
    void set (LumaireVerbDSP& dsp, int sliderInput, double value);
    long long secondsToSamples (double seconds) const { return (long long) (seconds * sampleRate); }

    std::mt19937 generator;
    double sampleRate;
    long long samplesToTypeSwitch = 0;
    long long samplesToInputToggle = 0;
    bool inputOn = true;
    LcgNoise leftNoise { 31u }, rightNoise { 37u };
};
