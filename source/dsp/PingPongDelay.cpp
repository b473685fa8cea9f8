#include "PingPongDelay.h"

#include "InterpolatedRead.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// |H|^2 = 2u (1 - b)^2 / (((1 - a)^2 + 2au) ((1 - b)^2 + 2bu)) with u = 1 - cos w,
// a and b the two one-poles' coefficients; its derivative in u vanishes at
// u = (1 - a)(1 - b) / (2 sqrt(ab)), the one maximum for u in [0, 2].
double PingPongDelay::loudestPassGain (double sampleRate)
{
    const double a = EngineMath::onePoleCoefficient (feedbackHighPassHz, sampleRate);
    const double b = EngineMath::onePoleCoefficient (feedbackLowPassHz, sampleRate);
    const double p = (1.0 - a) * (1.0 - a), q = (1.0 - b) * (1.0 - b);
    const double u = std::min ((1.0 - a) * (1.0 - b) / (2.0 * std::sqrt (a * b)), 2.0);
    return std::sqrt (2.0 * u * q / ((p + 2.0 * a * u) * (q + 2.0 * b * u)));
}

// With the low-pass at or above the Nyquist frequency nothing takes the top
// off the echoes, while the high-pass (the tap minus its 300 Hz low-pass)
// lifts the band near Nyquist above unity, by 74 % at 1 kHz: at high feedback
// every pass round the loop would gain, and the echoes grow without end.
double PingPongDelay::feedbackLimitFor (double sampleRate)
{
    if (feedbackLowPassHz < EngineMath::nyquistFrequency (sampleRate))
        return std::numeric_limits<double>::infinity();
    return topFeedback / loudestPassGain (sampleRate);
}

void PingPongDelay::prepare (float* left, float* right, double lineFloats, double rate)
{
    std::fill (left, left + (std::size_t) lineFloats, 0.0f);
    std::fill (right, right + (std::size_t) lineFloats, 0.0f);
    startFromSilence (left, right, lineFloats, rate);
}

void PingPongDelay::startFromSilence (float* left, float* right, double lineFloats, double rate)
{
    sampleRate = rate;
    length = lineFloats;
    highPassCoefficient = EngineMath::onePoleCoefficient (feedbackHighPassHz, rate);
    lowPassCoefficient = EngineMath::onePoleCoefficient (feedbackLowPassHz, rate);
    feedbackLimit = feedbackLimitFor (rate);

    lineLeft = left;
    lineRight = right;

    writePosition = 0.0;
    delay.setFadeLength ((int) std::ceil (fadeSeconds * rate));
    delay.settle (delay.current());
    lfo.prepare (rateHz, rate);
    tapLow = echo = StereoValue {};
}

void PingPongDelay::setDelayTime (double delayTimeMs, Transition transition)
{
    delay.change (delaySamplesFor (delayTimeMs, sampleRate, length), transition);
}

void PingPongDelay::process (StereoChunk& signal, const double* feedback, const double* mix, int numSamples)
{
    // The sweep does not depend on the audio: its sines come first.
    double sweep[StereoChunk::maxSamples];
    for (int n = 0; n < numSamples; ++n)
        sweep[n] = std::sin (lfo.advance()) * depthMs * EngineMath::secondsPerMillisecond * sampleRate;

    delay.beginWaitingChange();
    if (delay.fading())
        run<true> (signal, sweep, feedback, mix, numSamples);
    else
        run<false> (signal, sweep, feedback, mix, numSamples);
}

template <bool crossfading>
void PingPongDelay::run (StereoChunk& signal, const double* sweep, const double* feedback, const double* mix, int numSamples)
{
    const double a = highPassCoefficient;
    const double b = lowPassCoefficient;
    double w = writePosition;
    StereoValue low = tapLow, band = echo;

    for (int n = 0; n < numSamples; ++n)
    {
        const StereoValue c = stereo (signal.left[n], signal.right[n]);

        // The channels are swept in opposite directions.
        const auto tapAt = [&] (double d) {
            return readInterpolated (lineLeft, lineRight, length, readPosition (w, d, sweep[n], length),
                                     readPosition (w, d, -sweep[n], length));
        };
        StereoValue tap;
        if constexpr (crossfading)
        {
            const double weight = delay.advance();
            tap = tapAt (delay.previous()) * (1.0 - weight) + tapAt (delay.current()) * weight;
        }
        else
        {
            tap = tapAt (delay.current());
        }

        const StereoValue e = tap - low;
        low = tap * (1.0 - a) + low * a;
        band = e * (1.0 - b) + band * b;

        // Each line takes its own input and the other channel's echo.
        const double g = std::min (feedback[n], feedbackLimit);
        const StereoValue stored = c + g * stereo (band[1], band[0]);
        const auto index = (std::size_t) w;
        lineLeft[index] = (float) stored[0];
        lineRight[index] = (float) stored[1];
        w = EngineMath::wrapOnce (w + 1.0, length);

        const double mixNow = mix[n];
        const StereoValue out = band * outputGain * mixNow + c * (1.0 - mixNow);
        signal.left[n] = out[0];
        signal.right[n] = out[1];
    }

    writePosition = w;
    tapLow = low;
    echo = band;
}
