#pragma once

namespace literal
{
// A fixed peaking equaliser (biquad, direct form I) cutting 6 dB with Q 1.5.
class PeakingFilter
{
public:
    static constexpr double gainFactor = 0.7079457843841379; // -6 dB
    static constexpr double quality = 1.5;

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    // Computes the coefficients for the centre frequency and clears the states.
    void prepare (double centreHz, double sampleRate);

    double process (double x);
};
} // namespace literal
