#pragma once

#include "LcgNoise.h"

// The soak's test signals, stereo and at full scale: independent white noise
// on the two channels, a 110 Hz square wave, or a unit impulse on both
// channels once a second.
class SoakSignal
{
public:
    enum class Kind
    {
        noise,
        square,
        impulses
    };

    SoakSignal (Kind kind, double sampleRate);

    static const char* name (Kind kind);

    // The next numSamples samples of each channel.
    void fill (float* left, float* right, int numSamples);

private:
    static constexpr double squareHz = 110.0;

    Kind kind;
    double sampleRate;
    long long impulsePeriod;
    long long position = 0;
    LcgNoise leftNoise { 17u }, rightNoise { 23u };
};
