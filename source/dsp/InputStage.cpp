#include "InputStage.h"

void InputStage::prepare (double sampleRate)
{
    for (std::size_t i = 0; i < filters.size(); ++i)
        filters[i].prepare (leftCentresHz[i], rightCentresHz[i], sampleRate);
}

void InputStage::process (StereoChunk& signal, int numSamples)
{
    // A local copy, so that the filters' states stay in registers while the
    // loop writes the chunk.
    auto cascade = filters;
    for (int n = 0; n < numSamples; ++n)
    {
        StereoValue x = stereo (signal.left[n], signal.right[n]);
        for (auto& filter : cascade)
            x = filter.process (x);
        x = x * outputGain;
        signal.left[n] = x[0];
        signal.right[n] = x[1];
    }
    filters = cascade;
}
