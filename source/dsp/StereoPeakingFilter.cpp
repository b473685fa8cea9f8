#include "StereoPeakingFilter.h"

#include "EngineMath.h"

#include <cmath>

StereoPeakingFilter::Coefficients StereoPeakingFilter::coefficientsFor (double centreHz, double sampleRate)
{
    // From the Nyquist frequency up, sin w turns negative and the poles leave
    // the unit circle. As the centre nears Nyquist from below the cut narrows
    // to nothing and the filter tends to a plain pass, so a centre the rate
    // cannot hold gets exactly that.
    if (! (centreHz < EngineMath::nyquistFrequency (sampleRate)))
        return passThrough;

    const double w = EngineMath::twoPi * centreHz / sampleRate;
    const double s = std::sin (w);
    const double c = std::cos (w);
    const double bandwidthTerm = s / (2.0 * quality);
    const double p = bandwidthTerm * gainFactor;
    const double q = bandwidthTerm / gainFactor;
    const double a0 = 1.0 + q;
    return { (1.0 + p) / a0, -2.0 * c / a0, (1.0 - p) / a0, -2.0 * c / a0, (1.0 - q) / a0 };
}

void StereoPeakingFilter::prepare (double leftCentreHz, double rightCentreHz, double sampleRate)
{
    const auto left = coefficientsFor (leftCentreHz, sampleRate);
    const auto right = coefficientsFor (rightCentreHz, sampleRate);
    b0 = stereo (left.b0, right.b0);
    b1 = stereo (left.b1, right.b1);
    b2 = stereo (left.b2, right.b2);
    a1 = stereo (left.a1, right.a1);
    a2 = stereo (left.a2, right.a2);
    x1 = x2 = y1 = y2 = StereoValue {};
}
