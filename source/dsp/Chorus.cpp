#include "Chorus.h"

#include "InterpolatedRead.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double emphasisAmount = 0.5;
constexpr double voiceShare = 0.5;

// The position `delay` samples behind the write position; the longest delay
// is shorter than the line, so one turn brings it back into the line.
double readPosition (double writePosition, double delay, double length)
{
    double r = writePosition - delay;
    if (r < 0.0)
        r = r + length;
    return r;
}
} // namespace

void Chorus::prepare (float* aLeft, float* aRight, float* bLeft, float* bRight, double lineFloats, double rate)
{
    for (float* line : { aLeft, aRight, bLeft, bRight })
        std::fill (line, line + (std::size_t) lineFloats, 0.0f);
    startFromSilence (aLeft, aRight, bLeft, bRight, lineFloats, rate);
}

void Chorus::startFromSilence (float* aLeft, float* aRight, float* bLeft, float* bRight, double lineFloats, double rate)
{
    sampleRate = rate;
    length = lineFloats;
    emphasisCoefficient = EngineMath::onePoleCoefficient (emphasisHz, rate);
    tiltLowCoefficient = EngineMath::onePoleCoefficient (tiltLowHz, rate);
    tiltHighCoefficient = EngineMath::onePoleCoefficient (tiltHighHz, rate);

    lineALeft = aLeft;
    lineARight = aRight;
    lineBLeft = bLeft;
    lineBRight = bRight;

    writePosition = 0.0;
    lfo.prepare (rateHz, rate);
    emphasis = deEmphasis = tiltLow = tiltHigh = StereoValue {};
    for (auto* setting : { &mix, &eqPosition })
    {
        setting->setFadeLength ((int) std::ceil (fadeSeconds * rate));
        setting->settle (setting->current());
    }
}

void Chorus::setParameters (double chorusLevel, double chorusEQ, Transition transition)
{
    mix.change (chorusLevel * EngineMath::percent, transition);
    eqPosition.change (chorusEQ * EngineMath::percent, transition);
}

namespace
{

// 1 at the LO end, -1 at the HI end.
double tiltFor (double eqPosition) { return (eqPosition - 0.5) * (-2.0); }
} // namespace

void Chorus::process (StereoChunk& signal, int numSamples)
{
    // The oscillator does not depend on the audio: the chunk's voice delays
    // come first, so the sines are computed in a loop of their own.
    double delayA[StereoChunk::maxSamples], delayB[StereoChunk::maxSamples];
    for (int n = 0; n < numSamples; ++n)
    {
        const double phase = lfo.advance();
        delayA[n] = voiceDelay (std::sin (phase), sampleRate);
        delayB[n] = voiceDelay (std::sin (EngineMath::pi + phase), sampleRate);
    }

    mix.beginWaitingChange();
    eqPosition.beginWaitingChange();
    if (mix.fading() || eqPosition.fading())
        run<true> (signal, delayA, delayB, numSamples);
    else
        run<false> (signal, delayA, delayB, numSamples);
}

template <bool gliding>
void Chorus::run (StereoChunk& signal, const double* delayA, const double* delayB, int numSamples)
{
    const double k = emphasisCoefficient;
    const double a = tiltLowCoefficient;
    const double b = tiltHighCoefficient;
    double t = tiltFor (eqPosition.current());
    double m = mix.current();

    // Local copies, so that the states stay in registers while the loop
    // writes the chunk and the lines.
    double w = writePosition;
    StereoValue e = emphasis, d = deEmphasis, low = tiltLow, high = tiltHigh;

    for (int n = 0; n < numSamples; ++n)
    {
        if constexpr (gliding)
        {
            t = tiltFor (nextValueOf<true> (eqPosition));
            m = nextValueOf<true> (mix);
        }
        const StereoValue x = stereo (signal.left[n], signal.right[n]);

        const StereoValue p = (x - e) * emphasisAmount + x;
        e = x * (1.0 - k) + e * k;

        const auto index = (std::size_t) w;
        lineALeft[index] = lineBLeft[index] = (float) p[0];
        lineARight[index] = lineBRight[index] = (float) p[1];

        const double rA = readPosition (w, delayA[n], length);
        const double rB = readPosition (w, delayB[n], length);
        const StereoValue v = (readInterpolated (lineALeft, lineARight, length, rA, rA)
                               + readInterpolated (lineBLeft, lineBRight, length, rB, rB))
                              * voiceShare;

        w = EngineMath::wrapOnce (w + 1.0, length);

        d = d * k + v * (1.0 - k);
        const StereoValue y = v - (v - d) * emphasisAmount;

        // The tilt's low side is a low-pass of the dry input, its high side
        // the wet signal minus its own low-pass state from before this sample.
        low = low * a + x * (1.0 - a);
        const StereoValue h = high;
        high = y * (1.0 - b) + high * b;
        const StereoValue wet = low * t + y + (y - h) * (-t);

        const StereoValue out = wet * m + x * (1.0 - m);
        signal.left[n] = out[0];
        signal.right[n] = out[1];
    }

    writePosition = w;
    emphasis = e;
    deEmphasis = d;
    tiltLow = low;
    tiltHigh = high;
}
