/*
 * Implements the ping-pong delay. delaySamplesFor turns the time slider into a sample count,
 * prepare binds and clears the two line regions, and process runs one stereo sample. Each call
 * sweeps the read points with a sine, reads both lines with linear interpolation and band-limits
 * the taps. It then writes each line with its own input plus the other channel's echo, and mixes
 * the echo with the dry input.
 */
#include "PingPongDelay.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>

namespace literal
{
double PingPongDelay::delaySamplesFor (double delayTimeMs, double sampleRate, double lineLength)
{
    // Example at 44100 Hz, a 375 ms time and a 44100-float line: ceil(375 * 0.001 * 44100) =
    // 16538, which is below 44099.
    const double samples = std::min (std::ceil (delayTimeMs * EngineMath::millisecondsPerSecond * sampleRate), lineLength - 1.0);
    const double shortest = std::ceil (depthMs * EngineMath::millisecondsPerSecond * sampleRate);
    return samples >= shortest ? samples : shortest; // also catches a NaN time
}

void PingPongDelay::prepare (float* left, float* right, double lineFloats, double rate)
{
    sampleRate = rate;
    lineLength = lineFloats;
    highPassCoefficient = EngineMath::onePoleCoefficient (feedbackHighPassHz, rate);
    lowPassCoefficient = EngineMath::onePoleCoefficient (feedbackLowPassHz, rate);

    lineLeft = left;
    lineRight = right;
    // Each pointer must address at least lineFloats floats.
    std::fill (left, left + (std::size_t) lineFloats, 0.0f);
    std::fill (right, right + (std::size_t) lineFloats, 0.0f);

    writeLeft = writeRight = 0.0;
    phase = 0.0;
    highPassLeft = highPassRight = 0.0;
    echoLeft = echoRight = 0.0;
}

double PingPongDelay::bringIntoLine (double readPosition) const
{
    // At the longest delay a backward sweep needs two wraps.
    while (readPosition < 0.0)
        readPosition = readPosition + lineLength;
    return readPosition;
}

double PingPongDelay::readInterpolated (const float* line, double readPosition) const
{
    const double i = std::floor (readPosition);
    const double f = readPosition - i;
    // Only the upper neighbour wraps; the lower index is used as is, so the read position must
    // already lie inside the line.
    const double j = std::fmod (i + 1.0, lineLength);
    return (double) line[(std::size_t) i] * (1.0 - f) + (double) line[(std::size_t) j] * f;
}

void PingPongDelay::process (double cL, double cR, double feedback, double mix, double& oL, double& oR)
{
    // The phase advances by 2π·rateHz/sampleRate per sample and wraps once it passes 2π.
    phase = phase + (2.0 * rateHz * EngineMath::pi) / sampleRate;
    if (phase > EngineMath::twoPi)
        phase = phase - EngineMath::twoPi;
    const double m = std::sin (phase) * depthMs * EngineMath::millisecondsPerSecond * sampleRate;

    // Left reads m samples later than nominal and right m earlier, so the two delays sweep in
    // opposite directions.
    const double rL = bringIntoLine ((writeLeft - delaySamples) + m);
    const double rR = bringIntoLine ((writeRight - delaySamples) - m);
    const double tapL = readInterpolated (lineLeft, rL);
    const double tapR = readInterpolated (lineRight, rR);

    const double a = highPassCoefficient;
    const double b = lowPassCoefficient;
    // The tap minus the previous 300 Hz low-pass state is a high-pass; it feeds the 6 kHz
    // low-pass, whose state is the echo.
    const double eL = tapL - highPassLeft;
    highPassLeft = tapL * (1.0 - a) + highPassLeft * a;
    echoLeft = eL * (1.0 - b) + echoLeft * b;
    const double eR = tapR - highPassRight;
    highPassRight = tapR * (1.0 - a) + highPassRight * a;
    echoRight = eR * (1.0 - b) + echoRight * b;

    // Each line takes the other channel's echo, so the repeats alternate between the sides.
    lineLeft[(std::size_t) writeLeft] = (float) (cL + feedback * echoRight);
    lineRight[(std::size_t) writeRight] = (float) (cR + feedback * echoLeft);

    // The write positions advance only after the reads, so a delay of D reads the sample written D
    // steps earlier.
    writeLeft = std::fmod (writeLeft + 1.0, lineLength);
    writeRight = std::fmod (writeRight + 1.0, lineLength);

    // A mix of 0 returns only the chorus output; a mix of 1 returns only the echo.
    oL = echoLeft * outputGain * mix + cL * (1.0 - mix);
    oR = echoRight * outputGain * mix + cR * (1.0 - mix);
}
} // namespace literal
