#pragma once

#include "StereoValue.h"

// A fixed peaking equaliser (biquad, direct form I) cutting 6 dB with Q 1.5,
// run on both channels at once, each channel with its own centre frequency.
class StereoPeakingFilter
{
public:
    static constexpr double gainFactor = 0.7079457843841379; // -6 dB
    static constexpr double quality = 1.5;

    struct Coefficients
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    static constexpr Coefficients passThrough { 1.0, 0.0, 0.0, 0.0, 0.0 };

    // A centre at or above the Nyquist frequency passes the signal unchanged.
    static Coefficients coefficientsFor (double centreHz, double sampleRate);

    // Computes the coefficients for the two centre frequencies and clears the states.
    void prepare (double leftCentreHz, double rightCentreHz, double sampleRate);

    StereoValue process (StereoValue x)
    {
        const StereoValue y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    Coefficients leftCoefficients() const { return { b0[0], b1[0], b2[0], a1[0], a2[0] }; }
    Coefficients rightCoefficients() const { return { b0[1], b1[1], b2[1], a1[1], a2[1] }; }

private:
    StereoValue b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    StereoValue x1 {}, x2 {}, y1 {}, y2 {};
};
