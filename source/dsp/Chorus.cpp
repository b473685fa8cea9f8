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
    sampleRate = rate;
    length = lineFloats;
    emphasisCoefficient = EngineMath::onePoleCoefficient (emphasisHz, rate);
    tiltLowCoefficient = EngineMath::onePoleCoefficient (tiltLowHz, rate);
    tiltHighCoefficient = EngineMath::onePoleCoefficient (tiltHighHz, rate);

    lineALeft = aLeft;
    lineARight = aRight;
    lineBLeft = bLeft;
    lineBRight = bRight;
    for (float* line : { aLeft, aRight, bLeft, bRight })
        std::fill (line, line + (std::size_t) lineFloats, 0.0f);

    writePosition = 0.0;
    lfo.prepare (rateHz, rate);
    emphasisLeft = emphasisRight = 0.0;
    deEmphasisLeft = deEmphasisRight = 0.0;
    tiltLowLeft = tiltLowRight = 0.0;
    tiltHighLeft = tiltHighRight = 0.0;
}

void Chorus::setParameters (double chorusLevel, double chorusEQ)
{
    mix = chorusLevel * EngineMath::percent;
    eqPosition = chorusEQ * EngineMath::percent;
}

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

    const double k = emphasisCoefficient;
    const double a = tiltLowCoefficient;
    const double b = tiltHighCoefficient;
    const double t = (eqPosition - 0.5) * (-2.0); // 1 at the LO end, -1 at the HI end
    const double m = mix;

    double w = writePosition;
    double eL = emphasisLeft, eR = emphasisRight;
    double dL = deEmphasisLeft, dR = deEmphasisRight;
    double lowL = tiltLowLeft, lowR = tiltLowRight;
    double highL = tiltHighLeft, highR = tiltHighRight;

    for (int n = 0; n < numSamples; ++n)
    {
        const double xL = signal.left[n];
        const double xR = signal.right[n];

        const double pL = (xL - eL) * emphasisAmount + xL;
        const double pR = (xR - eR) * emphasisAmount + xR;
        eL = xL * (1.0 - k) + eL * k;
        eR = xR * (1.0 - k) + eR * k;

        const auto index = (std::size_t) w;
        lineALeft[index] = lineBLeft[index] = (float) pL;
        lineARight[index] = lineBRight[index] = (float) pR;

        const double rA = readPosition (w, delayA[n], length);
        const double rB = readPosition (w, delayB[n], length);
        const double vL = (readInterpolated (lineALeft, length, rA) + readInterpolated (lineBLeft, length, rB)) * voiceShare;
        const double vR = (readInterpolated (lineARight, length, rA) + readInterpolated (lineBRight, length, rB)) * voiceShare;

        w = EngineMath::wrapOnce (w + 1.0, length);

        dL = dL * k + vL * (1.0 - k);
        const double yL = vL - (vL - dL) * emphasisAmount;
        dR = dR * k + vR * (1.0 - k);
        const double yR = vR - (vR - dR) * emphasisAmount;

        // The tilt's low side is a low-pass of the dry input, its high side
        // the wet signal minus its own low-pass state from before this sample.
        lowL = lowL * a + xL * (1.0 - a);
        const double hL = highL;
        highL = yL * (1.0 - b) + highL * b;
        const double wL = lowL * t + yL + (yL - hL) * (-t);

        lowR = lowR * a + xR * (1.0 - a);
        const double hR = highR;
        highR = yR * (1.0 - b) + highR * b;
        const double wR = lowR * t + yR + (yR - hR) * (-t);

        signal.left[n] = wL * m + xL * (1.0 - m);
        signal.right[n] = wR * m + xR * (1.0 - m);
    }

    writePosition = w;
    emphasisLeft = eL;
    emphasisRight = eR;
    deEmphasisLeft = dL;
    deEmphasisRight = dR;
    tiltLowLeft = lowL;
    tiltLowRight = lowR;
    tiltHighLeft = highL;
    tiltHighRight = highR;
}
