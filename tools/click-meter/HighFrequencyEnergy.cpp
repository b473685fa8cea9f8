/*
 * For each frame, sums the power of a zero-padded discrete Fourier transform from the cut-off bin
 * up to half the transform length, separately for each channel. The constructor fills the window
 * and the sine and cosine tables once. perFrame then walks back-to-back frames and calls
 * frameEnergy on each channel.
 */
#include "HighFrequencyEnergy.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

int nextPowerOfTwo (int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}
} // namespace

// At 44100 Hz with 10 ms frames, length is 441 and the transform is padded to 1024. The first bin
// is ceil(3000/44100 × 1024) = 70, near 3015 Hz, so no bin below the cut-off is counted.
HighFrequencyEnergy::HighFrequencyEnergy (double sampleRate, double cutoffHz, double frameSeconds)
    : length ((int) std::lround (frameSeconds * sampleRate)),
      transformLength (2 * nextPowerOfTwo (length)),
      firstBin ((int) std::ceil (cutoffHz / sampleRate * transformLength))
{
    window.resize ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        const double x = 2.0 * pi * n / (length - 1);
        window[(size_t) n] = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2.0 * x) - 0.01168 * std::cos (3.0 * x);
    }
    cosines.resize ((size_t) transformLength);
    sines.resize ((size_t) transformLength);
    for (int k = 0; k < transformLength; ++k)
    {
        cosines[(size_t) k] = std::cos (2.0 * pi * k / transformLength);
        sines[(size_t) k] = std::sin (2.0 * pi * k / transformLength);
    }
}

double HighFrequencyEnergy::frameEnergy (const float* samples) const
{
    double energy = 0.0;
    for (int k = firstBin; k <= transformLength / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int n = 0; n < length; ++n)
        {
            // k·n modulo the transform length picks the table entry, so one table serves every
            // bin.
            const auto turn = (size_t) ((long) k * n % transformLength);
            const double x = samples[n] * window[(size_t) n];
            re += x * cosines[turn];
            im -= x * sines[turn];
        }
        energy += re * re + im * im;
    }
    return energy;
}

std::vector<double> HighFrequencyEnergy::perFrame (const std::vector<float>& left, const std::vector<float>& right, int start,
                                                   int frames) const
{
    std::vector<double> energies;
    for (int f = 0; f < frames; ++f)
    {
        const auto at = (size_t) (start + f * length);
        // A frame that would run past the end stops the list, so fewer than `frames` energies can
        // come back.
        if (at + (size_t) length > left.size())
            break;
        energies.push_back (frameEnergy (left.data() + at) + frameEnergy (right.data() + at));
    }
    return energies;
}
