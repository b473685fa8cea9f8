#include "DattorroNetwork.h"

#include <algorithm>

namespace literal
{
namespace
{
constexpr int lineLengths[DattorroNetwork::numLines] = { 210, 159, 562, 410, 4500, 1800, 3500, 4200, 1650, 3200 };

constexpr double inputDiffusion = 0.5;
constexpr double tankDiffusion = 0.5;
constexpr double excursion = 3.0;
constexpr double lfoRate = 0.5;              // Hz, left; the right LFO runs 1.07 times faster
constexpr double rightLfoRatio = 1.07;
constexpr double twoPi = 6.283185307179586;

constexpr double minSizeScale = 0.5, sizeScaleRange = 0.5;
constexpr double minDecay = 0.4, decayRange = 0.35;
constexpr double minDamping = 0.15, dampingRange = 0.4;

constexpr double flushThreshold = 1.18e-37;

constexpr double kneeStart = 1.0;
constexpr double kneeSlope = 0.5;
constexpr double outputLimit = 2.0;

// Output taps: own delay output, left all-pass output, right all-pass output.
constexpr double ownDelayTap = 0.5, majorAllPassTap = 0.3, minorAllPassTap = 0.2;

double baseDelay (DattorroNetwork::Line line) { return lineLengths[line] - 1.0; }
} // namespace

int DattorroNetwork::lineLength (Line line) { return lineLengths[line]; }

double DattorroNetwork::DelayLine::readAt (double index) const
{
    while (index < 0.0)
        index = index + length;
    return buffer[(int) std::fmod (index, length)];
}

double DattorroNetwork::DelayLine::readBack (double delay) const { return readAt (position - delay); }

void DattorroNetwork::prepare (float* region, double sampleRate)
{
    std::fill (region, region + regionLength, 0.0f);
    float* next = region;
    for (int i = 0; i < numLines; ++i)
    {
        lines[i].buffer = next;
        lines[i].length = lineLengths[i];
        lines[i].position = 0.0;
        next += lineLengths[i];
    }
    lowLeft = lowRight = 0.0;
    phaseLeft = phaseRight = 0.0;
    lfoIncrement = lfoRate / sampleRate;
}

void DattorroNetwork::updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen)
{
    size = minSizeScale + sizeScaleRange * reverbSize / 100.0;
    decay = minDecay + decayRange * reverbDecay / 100.0;
    damping = minDamping + dampingRange * reverbDampen / 100.0;
}

double DattorroNetwork::tankReadDelay (Line line) const
{
    if (line == leftModulated || line == rightModulated)
        return std::ceil (baseDelay (line) * size);
    return std::floor (baseDelay (line) * size);
}

// Reads before it writes, and outputs r - c * v with the input v (not the
// value just stored).
double DattorroNetwork::allPass (DelayLine& line, double input, double readDelay, double coefficient)
{
    const double r = line.readBack (readDelay);
    line.write (coefficient * r + input);
    const double out = r - coefficient * input;
    line.advance();
    return out;
}

double DattorroNetwork::lfo (double& phase, double increment) const
{
    phase = phase + increment;
    if (phase >= 1.0)
        phase = phase - 1.0;
    return std::sin (twoPi * phase);
}

double DattorroNetwork::modulatedRead (const DelayLine& line, double modulation) const
{
    return line.readAt (std::floor (line.position - (line.length - 1.0) * size + excursion * modulation));
}

double DattorroNetwork::dampen (double input, double& state) const
{
    state = input * (1.0 - damping) + damping * state;
    if (std::abs (state) < flushThreshold)
        state = 0.0;
    return state;
}

// Above about 80 % decay the tank's round trip gains more than it loses and
// its contents grow without end; the two feedback stores are held within
// +-tankLimit so the tank stays finite (and the clamped output stays +-2).
// While the tail decays the tank never comes near the limit, so decaying
// settings are not touched.
double DattorroNetwork::limitTankStore (double value)
{
    if (value > tankLimit)
        return tankLimit;
    if (value < -tankLimit)
        return -tankLimit;
    return value;
}

double DattorroNetwork::kneeAndClamp (double o)
{
    if (o > kneeStart)
        o = (o - kneeStart) * kneeSlope + kneeStart;
    if (o < -kneeStart)
        o = (o + kneeStart) * kneeSlope - kneeStart;
    return std::min (std::max (o, -outputLimit), outputLimit);
}

// One half of the tank up to its plain delay: modulated read, damping,
// all-pass (output y), then the delay's read (z) and write.
void DattorroNetwork::runTankHalf (Line modulated, Line allPassLine, Line delayLine, double& phase,
                                   double increment, double& low, double& y, double& z)
{
    const double m = lfo (phase, increment);
    const double a = modulatedRead (lines[modulated], m);
    dampen (a, low);
    y = allPass (lines[allPassLine], low, std::floor (baseDelay (allPassLine) * size), tankDiffusion);
    DelayLine& delay = lines[delayLine];
    z = delay.readBack (std::floor (baseDelay (delayLine) * size));
    delay.write (y);
    delay.advance();
}

void DattorroNetwork::process (double xL, double xR, double& uL, double& uR)
{
    double u = 0.5 * (xL + xR);
    for (Line line : { inputAllPass1, inputAllPass2, inputAllPass3, inputAllPass4 })
        u = allPass (lines[line], u, baseDelay (line), inputDiffusion);

    double yL = 0.0, zL = 0.0, yR = 0.0, zR = 0.0;
    runTankHalf (leftModulated, leftAllPass, leftDelay, phaseLeft, lfoIncrement, lowLeft, yL, zL);
    runTankHalf (rightModulated, rightAllPass, rightDelay, phaseRight, rightLfoRatio * lfoIncrement, lowRight, yR, zR);

    DelayLine& ml = lines[leftModulated];
    ml.write (limitTankStore (u + decay * zR));
    ml.advance();
    DelayLine& mr = lines[rightModulated];
    mr.write (limitTankStore (u + decay * zL));
    mr.advance();

    const double oL = ownDelayTap * zL + majorAllPassTap * yL + minorAllPassTap * yR;
    const double oR = minorAllPassTap * yL + ownDelayTap * zR + majorAllPassTap * yR;
    uL = kneeAndClamp (oL);
    uR = kneeAndClamp (oR);
}
} // namespace literal
