/*
 * Glides three control fractions toward targets given in percent. prepare sets the one-pole
 * coefficient and zeroes the smoothed values, and smooth writes a value for each sample into a
 * chunk, keeping the last for the next call.
 */
#include "SmoothedControls.h"

#include "EngineMath.h"

void SmoothedControls::prepare (double sampleRate)
{
    coefficient = EngineMath::onePoleCoefficient (smoothingHz, sampleRate);
    smoothedReverbMix = smoothedDelayMix = smoothedDelayFeedback = 0.0;
}

void SmoothedControls::setTargets (double reverbMix, double delayMix, double delayFeedback)
{
    targetReverbMix = reverbMix * EngineMath::percent;
    targetDelayMix = delayMix * EngineMath::percent;
    targetDelayFeedback = delayFeedback * EngineMath::percent;
}

void SmoothedControls::smooth (Chunk& chunk, int numSamples)
{
    const double a = coefficient;
    double reverbMix = smoothedReverbMix, delayMix = smoothedDelayMix, delayFeedback = smoothedDelayFeedback;
    // Each step keeps a of the previous value and adds 1 − a of the target: were a 0.9 and the
    // target 0.5, a value from 0 goes 0.05, then 0.095.
    for (int n = 0; n < numSamples; ++n)
    {
        chunk.reverbMix[n] = reverbMix = (1.0 - a) * targetReverbMix + a * reverbMix;
        chunk.delayMix[n] = delayMix = a * delayMix + (1.0 - a) * targetDelayMix;
        chunk.delayFeedback[n] = delayFeedback = a * delayFeedback + (1.0 - a) * targetDelayFeedback;
    }
    smoothedReverbMix = reverbMix;
    smoothedDelayMix = delayMix;
    smoothedDelayFeedback = delayFeedback;
}
