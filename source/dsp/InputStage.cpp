#include "InputStage.h"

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
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i].prepare (leftCentresHz[i], sampleRate);
        right[i].prepare (rightCentresHz[i], sampleRate);
    }
}

void InputStage::process (StereoChunk& signal, int numSamples)
{
    // Local copies, so that the filters' states stay in registers while the
    // loop writes the chunk.
    auto leftFilters = left;
    auto rightFilters = right;
    for (int k = 0; k < numSamples; ++k)
    {
        signal.left[k] = runCascade (leftFilters, signal.left[k]) * outputGain;
        signal.right[k] = runCascade (rightFilters, signal.right[k]) * outputGain;
    }
    left = leftFilters;
    right = rightFilters;
}
