#pragma once

#include "StereoChunk.h"

// The three controls that glide instead of jumping: the reverb mix, the delay
// mix and the delay feedback, each a 10 Hz one-pole smoothing of its slider's
// fraction. They start at 0 after preparation.
class SmoothedControls
{
public:
    static constexpr double smoothingHz = 10.0;

    // Each control's value at every sample of a chunk.
    struct Chunk
    {
        double reverbMix[StereoChunk::maxSamples];
        double delayMix[StereoChunk::maxSamples];
        double delayFeedback[StereoChunk::maxSamples];
    };

    void prepare (double sampleRate);

    // reverbMix, delayMix and delayFeedback in percent.
    void setTargets (double reverbMix, double delayMix, double delayFeedback);

    void smooth (Chunk& chunk, int numSamples);

    double reverbMixTarget() const { return targetReverbMix; }
    double delayMixTarget() const { return targetDelayMix; }
    double delayFeedbackTarget() const { return targetDelayFeedback; }
    double reverbMix() const { return smoothedReverbMix; }
    double delayMix() const { return smoothedDelayMix; }
    double delayFeedback() const { return smoothedDelayFeedback; }

private:
    double coefficient = 0.0;
    double targetReverbMix = 0.0, targetDelayMix = 0.0, targetDelayFeedback = 0.0;
    double smoothedReverbMix = 0.0, smoothedDelayMix = 0.0, smoothedDelayFeedback = 0.0;
};
