#pragma once

#include "SoakSignal.h"

#include <array>
#include <cstdint>
#include <string>

// One corner of the eight parameters that shape the level and the decay:
// each at the lower or the upper end of its range, chosen by one bit.
struct SoakCorner
{
    static constexpr int numParameters = 8;
    static constexpr int count = 1 << numParameters;

    unsigned bits = 0;

    int sliderInput (int index) const;
    double value (int index) const;
    std::string describe() const;
};

struct SoakResult
{
    double peak = 0.0;            // largest |output| sample
    double largestStored = 0.0;   // largest |sample| left in the engine's memory
    bool finite = true;           // every output and stored sample a finite number
    long long samples = 0;        // stereo samples processed
    double processingSeconds = 0.0; // CPU time of the engine alone

    double nanosecondsPerSample() const { return samples > 0 ? 1e9 * processingSeconds / (double) samples : 0.0; }
};

// Runs the whole engine, with denormals flushed as the processor does, for
// the given length of audio in host blocks.
class SoakRunner
{
public:
    // One test signal at one corner, all other parameters at their defaults,
    // in 512-sample blocks.
    static SoakResult runSignal (int reverbType, double sampleRate, SoakSignal::Kind signal, SoakCorner corner,
                                 double seconds);

    // Random automation of all fourteen parameters, starting at the defaults
    // with the given reverb type: blocks of random length, a change at the
    // start of each and another at a random offset inside it.
    static SoakResult runAutomation (int reverbType, double sampleRate, std::uint32_t seed, double seconds);
};
