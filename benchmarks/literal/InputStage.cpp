/*
 * Conditions each stereo sample by running it through that channel's three fixed peaking filters
 * in series, then scaling it by outputGain. prepare must run first to set the coefficients.
 */
#include "InputStage.h"

namespace literal
{
namespace
{
double runCascade (std::array<PeakingFilter, 3>& filters, double x)
{
    for (auto& filter : filters)
        x = filter.process (x);
    return x;
}
} // namespace

void InputStage::prepare (double sampleRate)
{
    // left and right have the same size, so one index prepares both cascades.
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i].prepare (leftCentresHz[i], sampleRate);
        right[i].prepare (rightCentresHz[i], sampleRate);
    }
}

void InputStage::process (double inL, double inR, double& xL, double& xR)
{
    xL = runCascade (left, inL) * outputGain;
    xR = runCascade (right, inR) * outputGain;
}
} // namespace literal
