/*
 * Builds and runs a fixed peaking biquad. prepare derives normalised coefficients from the centre
 * frequency and clears the history, and process applies the direct-form-I difference equation one
 * sample at a time.
 */
#include "PeakingFilter.h"

#include "EngineMath.h"

#include <cmath>

namespace literal
{
void PeakingFilter::prepare (double centreHz, double sampleRate)
{
    const double w = EngineMath::twoPi * centreHz / sampleRate;
    const double s = std::sin (w);
    const double c = std::cos (w);
    const double bandwidthTerm = s / (2.0 * quality);
    const double p = bandwidthTerm * gainFactor;
    const double q = bandwidthTerm / gainFactor;
    // Every coefficient is divided by a0, so the recursion needs no a0 term; b1 and a1 come out
    // equal.
    const double a0 = 1.0 + q;

    b0 = (1.0 + p) / a0;
    b1 = -2.0 * c / a0;
    b2 = (1.0 - p) / a0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - q) / a0;
    x1 = x2 = y1 = y2 = 0.0;
}

double PeakingFilter::process (double x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}
} // namespace literal
