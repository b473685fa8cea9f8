#pragma once

#include <vector>

// The energy of a stereo signal above a frequency, frame by frame: each frame
// is windowed (4-term Blackman-Harris, whose leakage from a loud low tone
// stays below what the plug-in itself puts above the cut-off) and
// transformed, and the power of the bins at or above the cut-off is summed
// over both channels.
class HighFrequencyEnergy
{
public:
    HighFrequencyEnergy (double sampleRate, double cutoffHz, double frameSeconds);

    int frameLength() const { return length; }

    // The energy of each whole frame of left/right from `start` on, `frames` frames.
    std::vector<double> perFrame (const std::vector<float>& left, const std::vector<float>& right, int start, int frames) const;

private:
    double frameEnergy (const float* samples) const;

    int length;
    int transformLength;
    int firstBin;
    std::vector<double> window;
    std::vector<double> cosines, sines; // of 2 pi k n / transformLength, by k * n modulo transformLength
};
