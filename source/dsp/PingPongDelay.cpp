#include "PingPongDelay.h"

#include "InterpolatedRead.h"

#include <algorithm>
#include <cmath>

double PingPongDelay::delaySamplesFor (double delayTimeMs, double sampleRate, double lineLength)
{
    const double samples = std::min (std::ceil (delayTimeMs * EngineMath::secondsPerMillisecond * sampleRate), lineLength - 1.0);
    const double shortest = std::ceil (depthMs * EngineMath::secondsPerMillisecond * sampleRate);
    return samples >= shortest ? samples : shortest; // also catches a NaN time
}

double PingPongDelay::readPosition (double writePosition, double delaySamples, double sweep, double lineLength)
{
    double r = (writePosition - delaySamples) + sweep;
    while (r < 0.0)
        r = r + lineLength;
    return r;
}

void PingPongDelay::prepare (float* left, float* right, double lineFloats, double rate)
{
    sampleRate = rate;
    length = lineFloats;
    highPassCoefficient = EngineMath::onePoleCoefficient (feedbackHighPassHz, rate);
    lowPassCoefficient = EngineMath::onePoleCoefficient (feedbackLowPassHz, rate);

    lineLeft = left;
    lineRight = right;
    std::fill (left, left + (std::size_t) lineFloats, 0.0f);
    std::fill (right, right + (std::size_t) lineFloats, 0.0f);

    writePosition = 0.0;
    lfo.prepare (rateHz, rate);
    tapLowLeft = tapLowRight = 0.0;
    echoLeft = echoRight = 0.0;
}

void PingPongDelay::setDelayTime (double delayTimeMs) { delay = delaySamplesFor (delayTimeMs, sampleRate, length); }

void PingPongDelay::process (StereoChunk& signal, const double* feedback, const double* mix, int numSamples)
{
    // The sweep does not depend on the audio: its sines come first.
    double sweep[StereoChunk::maxSamples];
    for (int n = 0; n < numSamples; ++n)
        sweep[n] = std::sin (lfo.advance()) * depthMs * EngineMath::secondsPerMillisecond * sampleRate;

    const double a = highPassCoefficient;
    const double b = lowPassCoefficient;
    double w = writePosition;
    double hL = tapLowLeft, hR = tapLowRight;
    double bL = echoLeft, bR = echoRight;

    for (int n = 0; n < numSamples; ++n)
    {
        const double cL = signal.left[n];
        const double cR = signal.right[n];

        // The channels are swept in opposite directions.
        const double tapL = readInterpolated (lineLeft, length, readPosition (w, delay, sweep[n], length));
        const double tapR = readInterpolated (lineRight, length, readPosition (w, delay, -sweep[n], length));

        const double eL = tapL - hL;
        hL = tapL * (1.0 - a) + hL * a;
        bL = eL * (1.0 - b) + bL * b;
        const double eR = tapR - hR;
        hR = tapR * (1.0 - a) + hR * a;
        bR = eR * (1.0 - b) + bR * b;

        const double g = feedback[n];
        const auto index = (std::size_t) w;
        lineLeft[index] = (float) (cL + g * bR);
        lineRight[index] = (float) (cR + g * bL);
        w = EngineMath::wrapOnce (w + 1.0, length);

        const double mixNow = mix[n];
        signal.left[n] = bL * outputGain * mixNow + cL * (1.0 - mixNow);
        signal.right[n] = bR * outputGain * mixNow + cR * (1.0 - mixNow);
    }

    writePosition = w;
    tapLowLeft = hL;
    tapLowRight = hR;
    echoLeft = bL;
    echoRight = bR;
}
