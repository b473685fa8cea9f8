/*
 * Derives normalised biquad coefficients for the fixed peaking cut, dividing each by a0 so
 * process() can leave a0 out, then clears the filter history.
 */
#include "PeakingFilter.h"

#include "EngineMath.h"

#include <cmath>

void PeakingFilter::prepare (double centreHz, double sampleRate)
{
    const double w = EngineMath::twoPi * centreHz / sampleRate;
    const double s = std::sin (w);
    const double cosine = std::cos (w);
    const double bandwidthTerm = s / (2.0 * quality);
    // Since gainFactor is below 1, p stays under q, so the centre is cut.
    const double p = bandwidthTerm * gainFactor;
    const double q = bandwidthTerm / gainFactor;
    const double a0 = 1.0 + q;

    c.b0 = (1.0 + p) / a0;
    c.b1 = -2.0 * cosine / a0;
    c.b2 = (1.0 - p) / a0;
    c.a1 = -2.0 * cosine / a0;
    c.a2 = (1.0 - q) / a0;
    x1 = x2 = y1 = y2 = 0.0;
}
