/*
 * Provides the processing around every reverb network. Static helpers turn slider values into the
 * pre-delay length, filter coefficients and width terms, and prepare binds and clears the
 * pre-delay lines. processInput writes the delay output into those lines, reads it back P samples
 * late and high-passes it for the network. processOutput low-passes the network output, applies
 * width and crossfades the result with the dry signal by the reverb mix. The filter states persist
 * from call to call, and the engine calls the input and output steps once each per sample.
 */
#include "ReverbFrame.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>

namespace literal
{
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

// Coefficients are divided by sqrt(sampleRate / 44100), so at 88200 Hz they shrink by a factor of
// about 1.414.
double rateCompensation (double sampleRate) { return std::sqrt (sampleRate / ReverbFrame::baseRate); }
} // namespace

double ReverbFrame::preDelaySamplesFor (double preDelayMs, double sampleRate, double lineLength)
{
    // P stays at most lineLength - 1; with P = 0 the read returns the sample written in the same
    // call, because processInput writes before it reads.
    const double samples = std::min (std::floor (preDelayMs * EngineMath::millisecondsPerSecond * sampleRate), lineLength - 1.0);
    return samples >= 0.0 ? samples : 0.0; // negative or NaN times (outside the range) read no earlier than now
}

double ReverbFrame::highPassCoefficientFor (double highPassHz, double sampleRate)
{
    // Example at 44100 Hz with the 140 Hz default: 140 / 300 * 0.045 + 0.002 = 0.023.
    return (highPassHz / highPassRangeTopHz * highPassSpan + highPassFloor) / rateCompensation (sampleRate);
}

double ReverbFrame::lowPassCoefficientFor (double lowPassKHz, double sampleRate)
{
    // Example at 44100 Hz with the 10 kHz default: 1 - 10000/20000 = 0.5, 0.5^0.89145 ≈ 0.539, so
    // l ≈ 1 - 0.85 * 0.539 ≈ 0.54. A setting above 20 kHz makes the pow base negative, which gives
    // NaN; NaN fails the comparison below and also gets the open coefficient.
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

// S is 0 at ±100 % width and 1 at 0 %; for example, 25 % gives 1 - 0.5 = 0.5.
double ReverbFrame::widthCrossfeedFor (double widthPercent) { return 1.0 - std::sqrt (std::abs (widthPercent * EngineMath::percent)); }

void ReverbFrame::prepare (float* left, float* right, double lineFloats)
{
    lineLength = lineFloats;
    lineLeft = left;
    lineRight = right;
    std::fill (left, left + (std::size_t) lineFloats, 0.0f);
    std::fill (right, right + (std::size_t) lineFloats, 0.0f);
    writeLeft = writeRight = 0.0;
    highPassLeft = highPassRight = 0.0;
    lowPassLeft = lowPassRight = 0.0;
}

double ReverbFrame::readPreDelay (const float* line, double writePosition) const
{
    // One wrap is enough, because P is at most lineLength - 1 and the write position is never
    // negative.
    double r = writePosition - preDelaySamples;
    if (r < 0.0)
        r = r + lineLength;
    return (double) line[(std::size_t) r];
}

void ReverbFrame::processInput (double oL, double oR, double& xL, double& xR)
{
    lineLeft[(std::size_t) writeLeft] = (float) oL;
    lineRight[(std::size_t) writeRight] = (float) oR;

    const double pL = readPreDelay (lineLeft, writeLeft);
    const double pR = readPreDelay (lineRight, writeRight);

    writeLeft = std::fmod (writeLeft + 1.0, lineLength);
    writeRight = std::fmod (writeRight + 1.0, lineLength);

    const double h = highPassCoefficient;
    // The state is a one-pole low-pass of the pre-delayed signal, and subtracting it yields the
    // high-pass; the stored state passes through flush before each update.
    highPassLeft = EngineMath::flush (highPassLeft) * (1.0 - h) + pL * h;
    xL = pL - highPassLeft;
    highPassRight = EngineMath::flush (highPassRight) * (1.0 - h) + pR * h;
    xR = pR - highPassRight;
}

void ReverbFrame::applyWidth (double qL, double qR, double& left, double& right) const
{
    // At exactly 100 % width the channels pass unchanged; the general formula would give the same
    // result there, since S = 0 makes k = 1 and m = 0.
    if (EngineMath::equal (widthFactor, 1.0))
    {
        left = qL;
        right = qR;
        return;
    }

    // Negative width swaps the channels before mixing. At width 0, S = 1 gives k = 0.7 and m =
    // 0.7, so both outputs equal 0.7(qL + qR).
    const bool swap = widthFactor < 0.0;
    const double a = swap ? qR : qL;
    const double b = swap ? qL : qR;
    const double m = crossfeedShare * widthCrossfeed;
    const double k = 1.0 - directLoss * widthCrossfeed;
    left = k * a + m * b;
    right = k * b + m * a;
}

void ReverbFrame::processOutput (double uL, double uR, double oL, double oR, double reverbMix, double& outL, double& outR)
{
    const double l = lowPassCoefficient;
    lowPassLeft = EngineMath::flush (lowPassLeft) * (1.0 - l) + uL * l;
    lowPassRight = EngineMath::flush (lowPassRight) * (1.0 - l) + uR * l;

    double left = 0.0, right = 0.0;
    applyWidth (lowPassLeft, lowPassRight, left, right);

    const double M = reverbMix;
    // M = 0 keeps only the dry delay output; M = 1 keeps only the filtered, widened reverb.
    outL = oL * (1.0 - M) + left * M;
    outR = oR * (1.0 - M) + right * M;
}
} // namespace literal
