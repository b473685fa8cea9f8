#include "ReverbFrame.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double highPassRangeTopHz = 300.0;
constexpr double highPassSpan = 0.045;
constexpr double highPassFloor = 0.002;
constexpr double hertzPerKilohertz = 1000.0;
constexpr double lowPassRangeTopHz = 20000.0;
constexpr double lowPassSpan = 0.85;
constexpr double lowPassCurve = 0.89145;
constexpr double crossfeedShare = 0.7;
constexpr double directLoss = 0.3;

double rateCompensation (double sampleRate) { return std::sqrt (sampleRate / ReverbFrame::baseRate); }

// Below the flush threshold a state counts as silence, in each channel.
StereoValue flushed (StereoValue state) { return stereo (EngineMath::flush (state[0]), EngineMath::flush (state[1])); }

} // namespace

double ReverbFrame::preDelaySamplesFor (double preDelayMs, double sampleRate, double lineLength)
{
    const double samples = std::min (std::floor (preDelayMs * EngineMath::secondsPerMillisecond * sampleRate), lineLength - 1.0);
    return samples >= 0.0 ? samples : 0.0; // negative or NaN times (outside the range) read no earlier than now
}

double ReverbFrame::highPassCoefficientFor (double highPassHz, double sampleRate)
{
    return (highPassHz / highPassRangeTopHz * highPassSpan + highPassFloor) / rateCompensation (sampleRate);
}

double ReverbFrame::lowPassCoefficientFor (double lowPassKHz, double sampleRate)
{
    const double l = (1.0 - lowPassSpan * std::pow (1.0 - hertzPerKilohertz * lowPassKHz / lowPassRangeTopHz, lowPassCurve))
                     / rateCompensation (sampleRate);
    // Only at 11025 Hz and below can the rate compensation push l to 2 or
    // more, where the pole at 1 - l no longer lies inside the unit circle.
    // Such a setting asks for a cut-off this filter cannot place below the
    // Nyquist frequency, so it gets the fully open coefficient (a plain pass,
    // as 20 kHz gives at 44.1 kHz): bounded, and no boost near Nyquist.
    return l < unstableLowPassCoefficient ? l : openLowPassCoefficient;
}

double ReverbFrame::widthFactorFor (double widthPercent) { return widthPercent * EngineMath::percent; }

double ReverbFrame::widthCrossfeedFor (double widthPercent) { return 1.0 - std::sqrt (std::abs (widthPercent * EngineMath::percent)); }

void ReverbFrame::prepare (float* left, float* right, double lineFloats, double rate)
{
    std::fill (left, left + (std::size_t) lineFloats, 0.0f);
    std::fill (right, right + (std::size_t) lineFloats, 0.0f);
    startFromSilence (left, right, lineFloats, rate);
}

void ReverbFrame::startFromSilence (float* left, float* right, double lineFloats, double rate)
{
    sampleRate = rate;
    length = lineFloats;
    lineLeft = left;
    lineRight = right;
    writePosition = 0.0;
    removedLow = lowPassState = StereoValue {};
    for (auto* setting : { &preDelay, &highPass, &lowPass })
    {
        setting->setFadeLength ((int) std::ceil (fadeSeconds * rate));
        setting->settle (setting->current());
    }
}

void ReverbFrame::setParameters (double preDelayMs, double highPassHz, double lowPassKHz, double widthPercent,
                                 Transition transition)
{
    preDelay.change (preDelaySamplesFor (preDelayMs, sampleRate, length), transition);
    highPass.change (highPassCoefficientFor (highPassHz, sampleRate), transition);
    lowPass.change (lowPassCoefficientFor (lowPassKHz, sampleRate), transition);
    width = widthFactorFor (widthPercent);
    crossfeed = widthCrossfeedFor (widthPercent);
}

void ReverbFrame::processInput (const StereoChunk& dry, StereoChunk& wet, int numSamples)
{
    preDelay.beginWaitingChange();
    highPass.beginWaitingChange();
    if (preDelay.fading() || highPass.fading())
        runInput<true> (dry, wet, numSamples);
    else
        runInput<false> (dry, wet, numSamples);
}

template <bool crossfading>
void ReverbFrame::runInput (const StereoChunk& dry, StereoChunk& wet, int numSamples)
{
    double w = writePosition;
    StereoValue s = removedLow;

    for (int n = 0; n < numSamples; ++n)
    {
        lineLeft[(std::size_t) w] = (float) dry.left[n];
        lineRight[(std::size_t) w] = (float) dry.right[n];

        // Whole positions: with no pre-delay this reads the sample just written.
        const auto delayed = [&] (double samples) {
            double r = w - samples;
            if (r < 0.0)
                r = r + length;
            return stereo (lineLeft[(std::size_t) r], lineRight[(std::size_t) r]);
        };
        StereoValue p;
        if (crossfading && preDelay.fading())
        {
            const double weight = preDelay.advance();
            p = delayed (preDelay.previous()) * (1.0 - weight) + delayed (preDelay.current()) * weight;
        }
        else
        {
            p = delayed (preDelay.current());
        }
        w = EngineMath::wrapOnce (w + 1.0, length);

        const double h = nextValueOf<crossfading> (highPass);
        s = flushed (s) * (1.0 - h) + p * h;
        const StereoValue x = p - s;
        wet.left[n] = x[0];
        wet.right[n] = x[1];
    }

    writePosition = w;
    removedLow = s;
}

void ReverbFrame::processOutput (StereoChunk& wet, const StereoChunk& dry, const double* reverbMix, int numSamples)
{
    lowPass.beginWaitingChange();
    if (lowPass.fading())
        runOutput<true> (wet, dry, reverbMix, numSamples);
    else
        runOutput<false> (wet, dry, reverbMix, numSamples);
}

template <bool crossfading>
void ReverbFrame::runOutput (StereoChunk& wet, const StereoChunk& dry, const double* reverbMix, int numSamples)
{
    StereoValue q = lowPassState;

    // At width 100 % the channels pass as they are; otherwise a negative
    // width swaps them, and the crossfeed narrows (or, beyond 100 %, widens).
    const bool unity = EngineMath::equal (width, 1.0);
    const bool swap = width < 0.0;
    const double m = crossfeedShare * crossfeed;
    const double k = 1.0 - directLoss * crossfeed;

    for (int n = 0; n < numSamples; ++n)
    {
        const double l = nextValueOf<crossfading> (lowPass);
        q = flushed (q) * (1.0 - l) + stereo (wet.left[n], wet.right[n]) * l;

        StereoValue widened = q;
        if (! unity)
        {
            const StereoValue direct = swap ? stereo (q[1], q[0]) : q;
            const StereoValue crossed = stereo (direct[1], direct[0]);
            widened = k * direct + m * crossed;
        }

        const double M = reverbMix[n];
        const StereoValue out = stereo (dry.left[n], dry.right[n]) * (1.0 - M) + widened * M;
        wet.left[n] = out[0];
        wet.right[n] = out[1];
    }

    lowPassState = q;
}
