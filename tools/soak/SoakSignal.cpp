/*
 * Produces each sample from a running position, so successive fill calls continue one signal
 * without a seam, whatever the block sizes.
 */
#include "SoakSignal.h"

#include <cmath>

SoakSignal::SoakSignal (Kind k, double rate)
    : kind (k), sampleRate (rate), impulsePeriod ((long long) std::lround (rate))
{
}

const char* SoakSignal::name (Kind kind)
{
    switch (kind)
    {
        case Kind::noise: return "noise";
        case Kind::square: return "square";
        case Kind::impulses: return "impulses";
    }
    return "";
}

void SoakSignal::fill (float* left, float* right, int numSamples)
{
    for (int n = 0; n < numSamples; ++n, ++position)
    {
        switch (kind)
        {
            case Kind::noise:
                left[n] = (float) leftNoise.next();
                right[n] = (float) rightNoise.next();
                break;
            case Kind::square:
                // The phase wraps to [0,1), giving +1 on the first half and -1 on the second; at
                // 44100 Hz a period is about 401 samples.
                left[n] = right[n] = std::fmod ((double) position * squareHz / sampleRate, 1.0) < 0.5 ? 1.0f : -1.0f;
                break;
            case Kind::impulses:
                // Impulses fall at position 0 and every impulsePeriod samples after it.
                left[n] = right[n] = position % impulsePeriod == 0 ? 1.0f : 0.0f;
                break;
        }
    }
}
