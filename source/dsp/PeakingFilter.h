#pragma once

// A fixed peaking equaliser (biquad, direct form I) cutting 6 dB with Q 1.5.
class PeakingFilter
{
public:
    static constexpr double gainFactor = 0.7079457843841379; // -6 dB
    static constexpr double quality = 1.5;

    struct Coefficients
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    // Computes the coefficients for the centre frequency and clears the states.
    void prepare (double centreHz, double sampleRate);

    double process (double x)
    {
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    const Coefficients& coefficients() const { return c; }

private:
    Coefficients c;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};
