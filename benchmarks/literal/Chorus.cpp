/*
 * Runs a two-voice stereo chorus on four caller-supplied lines. prepare stores the rate-dependent
 * coefficients and clears lines and state, and process takes one sample through pre-emphasis, the
 * swept lines, de-emphasis, the tilt and the wet/dry mix. Voice B reads the sine half a turn after
 * voice A, so their delays move in opposite directions.
 */
#include "Chorus.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>

namespace literal
{
namespace
{
constexpr double emphasisAmount = 0.5;
constexpr double voiceShare = 0.5;
} // namespace

void Chorus::prepare (float* aLeft, float* aRight, float* bLeft, float* bRight, double lineFloats, double rate)
{
    sampleRate = rate;
    lineLength = lineFloats;
    emphasisCoefficient = EngineMath::onePoleCoefficient (emphasisHz, rate);
    tiltLowCoefficient = EngineMath::onePoleCoefficient (tiltLowHz, rate);
    tiltHighCoefficient = EngineMath::onePoleCoefficient (tiltHighHz, rate);

    lineALeft = aLeft;
    lineARight = aRight;
    lineBLeft = bLeft;
    lineBRight = bRight;
    for (float* line : { aLeft, aRight, bLeft, bRight })
        std::fill (line, line + (std::size_t) lineFloats, 0.0f);

    writeALeft = writeARight = writeBLeft = writeBRight = 0.0;
    phase = 0.0;
    emphasisLeft = emphasisRight = 0.0;
    deEmphasisLeft = deEmphasisRight = 0.0;
    tiltLowLeft = tiltLowRight = 0.0;
    tiltHighLeft = tiltHighRight = 0.0;
    delayA = delayB = 0.0;
}

double Chorus::readInterpolated (const float* line, double writePosition, double delay) const
{
    double r = writePosition - delay;
    if (r < 0.0)
        r = r + lineLength; // the longest delay is shorter than the line
    // Write position 3, delay 5.25 and a 530-float line give r = 527.75, mixing slots 527 and 528
    // as 0.25 : 0.75.
    const double i = std::floor (r);
    const double f = r - i;
    const double j = std::fmod (i + 1.0, lineLength);
    return (double) line[(std::size_t) i] * (1.0 - f) + (double) line[(std::size_t) j] * f;
}

double Chorus::advance (double writePosition) const
{
    return std::fmod (writePosition + 1.0, lineLength);
}

void Chorus::process (double xL, double xR, double& cL, double& cR)
{
    // At 44.1 kHz the phase grows by 2*pi*0.35/44100 per sample, about one turn every 2.9 s.
    phase = phase + (2.0 * rateHz * EngineMath::pi) / sampleRate;
    if (phase > EngineMath::twoPi)
        phase = phase - EngineMath::twoPi;
    const double sA = std::sin (phase);
    const double sB = std::sin (EngineMath::pi + phase);

    const double k = emphasisCoefficient;
    // Pre-emphasis adds half the input's excess over its 2 kHz one-pole low-pass, whose state is
    // updated only after use.
    const double pL = (xL - emphasisLeft) * emphasisAmount + xL;
    const double pR = (xR - emphasisRight) * emphasisAmount + xR;
    emphasisLeft = xL * (1.0 - k) + emphasisLeft * k;
    emphasisRight = xR * (1.0 - k) + emphasisRight * k;

    // Writing before reading means each delay is counted from the slot just written.
    lineALeft[(std::size_t) writeALeft] = (float) pL;
    lineBLeft[(std::size_t) writeBLeft] = (float) pL;
    lineARight[(std::size_t) writeARight] = (float) pR;
    lineBRight[(std::size_t) writeBRight] = (float) pR;

    // The sweep spans 5.5 to 9.5 ms, about 242.6 to 419.0 samples at 44.1 kHz, inside a ceil(0.012
    // * 44100) = 530-float line.
    delayA = (sA * depthMs + centreDelayMs) * EngineMath::millisecondsPerSecond * sampleRate;
    delayB = (sB * depthMs + centreDelayMs) * EngineMath::millisecondsPerSecond * sampleRate;

    const double aLeft = readInterpolated (lineALeft, writeALeft, delayA);
    const double aRight = readInterpolated (lineARight, writeARight, delayA);
    const double bLeft = readInterpolated (lineBLeft, writeBLeft, delayB);
    const double bRight = readInterpolated (lineBRight, writeBRight, delayB);

    writeALeft = advance (writeALeft);
    writeARight = advance (writeARight);
    writeBLeft = advance (writeBLeft);
    writeBRight = advance (writeBRight);

    const double vL = (aLeft + bLeft) * voiceShare;
    const double vR = (aRight + bRight) * voiceShare;

    deEmphasisLeft = deEmphasisLeft * k + vL * (1.0 - k);
    const double yL = vL - (vL - deEmphasisLeft) * emphasisAmount;
    deEmphasisRight = deEmphasisRight * k + vR * (1.0 - k);
    const double yR = vR - (vR - deEmphasisRight) * emphasisAmount;

    // Tilt position 0 (LO) gives t = 1, 1 (HI) gives t = -1, and 0.5 gives t = 0, leaving yL
    // unchanged.
    const double t = (eqPosition - 0.5) * (-2.0);
    const double a = tiltLowCoefficient;
    const double b = tiltHighCoefficient;

    // The low term follows the dry input through a 400 Hz one-pole; the high term compares yL with
    // the 3 kHz state of the previous sample.
    tiltLowLeft = tiltLowLeft * a + xL * (1.0 - a);
    const double hL = tiltHighLeft;
    tiltHighLeft = yL * (1.0 - b) + tiltHighLeft * b;
    const double wL = tiltLowLeft * t + yL + (yL - hL) * (-t);

    tiltLowRight = tiltLowRight * a + xR * (1.0 - a);
    const double hR = tiltHighRight;
    tiltHighRight = yR * (1.0 - b) + tiltHighRight * b;
    const double wR = tiltLowRight * t + yR + (yR - hR) * (-t);

    cL = wL * mix + xL * (1.0 - mix);
    cR = wR * mix + xR * (1.0 - mix);
}
} // namespace literal
