#include "DattorroNetwork.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr double inputDiffusion = 0.5;
constexpr double tankDiffusion = 0.5;
constexpr double excursion = 3.0;
constexpr double lfoRate = 0.5;              // Hz, left; the right LFO runs 1.07 times faster
constexpr double rightLfoRatio = 1.07;

constexpr double minSizeScale = 0.5, sizeScaleRange = 0.5;
constexpr double minDecay = 0.4, decayRange = 0.35;
constexpr double minDamping = 0.15, dampingRange = 0.4;

constexpr double kneeStart = 1.0;
constexpr double kneeSlope = 0.5;
constexpr double outputLimit = 2.0;

// Output taps: own delay output, left all-pass output, right all-pass output.
constexpr double ownDelayTap = 0.5, majorAllPassTap = 0.3, minorAllPassTap = 0.2;

constexpr DattorroNetwork::Line inputAllPasses[] = { DattorroNetwork::inputAllPass1, DattorroNetwork::inputAllPass2,
                                                     DattorroNetwork::inputAllPass3, DattorroNetwork::inputAllPass4 };

double baseDelay (DattorroNetwork::Line line) { return DattorroNetwork::lineLength (line) - 1.0; }

// Sizes within the parameter's range give reaches from half the base delay
// to all of it. A size that is not a number, or one far outside the range
// (never a parameter value), reads at the base delay instead of at an index
// no whole number can hold.
double sensibleReach (double reach, DattorroNetwork::Line line)
{
    return reach >= 0.0 && reach <= 2.0 * baseDelay (line) ? reach : baseDelay (line);
}

double lfoPhaseStep (double& phase, double increment)
{
    phase = phase + increment;
    if (phase >= 1.0)
        phase = phase - 1.0;
    return phase;
}
} // namespace

// Whole positions throughout, so the index arithmetic is exact: raised by the
// length while negative, then reduced modulo the length (which only an index
// from a size outside the parameter's range can need).
double DattorroNetwork::DelayLine::readAt (long index) const
{
    while (index < 0)
        index = index + length;
    if (index >= length)
        index = index % length;
    return buffer[index];
}

void DattorroNetwork::prepare (float* region, double sampleRate)
{
    std::fill (region, region + regionLength, 0.0f);
    startFromSilence (region, sampleRate);
}

void DattorroNetwork::startFromSilence (float* region, double sampleRate)
{
    float* next = region;
    for (int i = 0; i < numLines; ++i)
    {
        lines[i].buffer = next;
        lines[i].length = dattorroLineLengths[i];
        lines[i].position = 0;
        next += dattorroLineLengths[i];
    }
    for (TankHalf* half : { &leftHalf, &rightHalf })
    {
        half->phase = 0.0;
        half->low = 0.0;
    }
    lfoIncrement = lfoRate / sampleRate;
    shape.setFadeLength ((int) std::ceil (fadeSeconds * sampleRate));
    shape.settle (shape.current());
}

bool DattorroNetwork::Shape::operator== (const Shape& other) const
{
    return reaches == other.reaches && decay == other.decay && damping == other.damping;
}

bool DattorroNetwork::Reaches::operator== (const Reaches& other) const
{
    return std::equal (std::begin (modulated), std::end (modulated), std::begin (other.modulated))
           && std::equal (std::begin (readDelay), std::end (readDelay), std::begin (other.readDelay));
}

void DattorroNetwork::updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen, Transition transition)
{
    size = minSizeScale + EngineMath::fractionOfPercent (sizeScaleRange * reverbSize);
    Shape next;
    next.decay = minDecay + EngineMath::fractionOfPercent (decayRange * reverbDecay);
    next.damping = minDamping + EngineMath::fractionOfPercent (dampingRange * reverbDampen);

    Reaches& sized = next.reaches;
    for (Line line : { leftModulated, rightModulated })
        sized.modulated[line] = sensibleReach (baseDelay (line) * size, line);

    // Reading `delay` behind position p reads index (p - delay) modulo the
    // length, the same index as a delay reduced modulo the length.
    const auto reduced = [] (long delay, Line line) { return (int) (delay % lineLength (line)); };
    for (Line line : inputAllPasses)
        sized.readDelay[line] = reduced ((long) baseDelay (line), line);
    for (Line line : { leftAllPass, leftDelay, rightAllPass, rightDelay })
        sized.readDelay[line] = reduced ((long) sensibleReach (std::floor (baseDelay (line) * size), line), line);
    shape.change (next, transition);
}

double DattorroNetwork::tankReadDelay (Line line) const
{
    if (line == leftModulated || line == rightModulated)
        return std::ceil (baseDelay (line) * size);
    return std::floor (baseDelay (line) * size);
}

// Reads before it writes, and outputs r - c * v with the input v (not the
// value just stored).
double DattorroNetwork::allPass (DelayLine& line, double input, int readDelay, double coefficient)
{
    const double r = line.readBack (readDelay);
    line.write (coefficient * r + input);
    const double out = r - coefficient * input;
    line.advance();
    return out;
}

// The same for a tank all-pass, whose read follows the size.
template <bool crossfading>
double DattorroNetwork::allPass (DelayLine& line, double input, Line which, const Reads& reads, double coefficient)
{
    const double r = readBack<crossfading> (line, which, reads);
    line.write (coefficient * r + input);
    const double out = r - coefficient * input;
    line.advance();
    return out;
}

template <bool crossfading>
double DattorroNetwork::readBack (const DelayLine& line, Line which, const Reads& reads)
{
    const double now = line.readBack (reads.now.readDelay[which]);
    if (! crossfading || ! reads.crossfading)
        return now;
    return line.readBack (reads.old.readDelay[which]) * (1.0 - reads.weight) + now * reads.weight;
}

template <bool crossfading>
double DattorroNetwork::modulatedRead (const DelayLine& line, Line which, double modulation, const Reads& reads)
{
    const auto readAtReach = [&] (double reach) {
        return line.readAt ((long) std::floor (line.position - reach + excursion * modulation));
    };
    const double now = readAtReach (reads.now.modulated[which]);
    if (! crossfading || ! reads.crossfading)
        return now;
    return readAtReach (reads.old.modulated[which]) * (1.0 - reads.weight) + now * reads.weight;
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
template <bool crossfading>
void DattorroNetwork::runTankHalf (TankHalf& half, double modulation, const Reads& reads, double damping, double& y,
                                   double& z)
{
    const double a = modulatedRead<crossfading> (lines[half.modulated], half.modulated, modulation, reads);

    half.low = a * (1.0 - damping) + damping * half.low;
    if (std::abs (half.low) < EngineMath::flushThreshold)
        half.low = 0.0;

    y = allPass<crossfading> (lines[half.allPass], half.low, half.allPass, reads, tankDiffusion);
    DelayLine& delay = lines[half.delay];
    z = readBack<crossfading> (delay, half.delay, reads);
    delay.write (y);
    delay.advance();
}

void DattorroNetwork::process (StereoChunk& signal, int numSamples)
{
    shape.beginWaitingChange();
    if (shape.fading())
        run<true> (signal, numSamples);
    else
        run<false> (signal, numSamples);
}

template <bool crossfading>
void DattorroNetwork::run (StereoChunk& signal, int numSamples)
{
    // The LFOs do not depend on the audio: the chunk's sines come first.
    double modulationLeft[StereoChunk::maxSamples], modulationRight[StereoChunk::maxSamples];
    for (int n = 0; n < numSamples; ++n)
    {
        modulationLeft[n] = std::sin (EngineMath::twoPi * lfoPhaseStep (leftHalf.phase, lfoIncrement));
        modulationRight[n] = std::sin (EngineMath::twoPi * lfoPhaseStep (rightHalf.phase, rightLfoRatio * lfoIncrement));
    }

    // The shape faded out stays as it was when the chunk began.
    const Shape from = crossfading ? shape.previous() : Shape {};
    const Shape& now = shape.current();
    const bool readsMove = crossfading && ! (from.reaches == now.reaches);
    double decay = now.decay, damping = now.damping;

    for (int n = 0; n < numSamples; ++n)
    {
        const double weight = crossfading ? shape.advance() : 1.0;
        if (crossfading)
        {
            decay = from.decay * (1.0 - weight) + now.decay * weight;
            damping = from.damping * (1.0 - weight) + now.damping * weight;
        }
        const Reads reads { now.reaches, from.reaches, weight, readsMove };

        double u = 0.5 * (signal.left[n] + signal.right[n]);
        for (Line line : inputAllPasses)
            u = allPass (lines[line], u, now.reaches.readDelay[line], inputDiffusion);

        double yL, zL, yR, zR;
        runTankHalf<crossfading> (leftHalf, modulationLeft[n], reads, damping, yL, zL);
        runTankHalf<crossfading> (rightHalf, modulationRight[n], reads, damping, yR, zR);

        DelayLine& ml = lines[leftModulated];
        ml.write (limitTankStore (u + decay * zR));
        ml.advance();
        DelayLine& mr = lines[rightModulated];
        mr.write (limitTankStore (u + decay * zL));
        mr.advance();

        const double oL = ownDelayTap * zL + majorAllPassTap * yL + minorAllPassTap * yR;
        const double oR = minorAllPassTap * yL + ownDelayTap * zR + majorAllPassTap * yR;
        signal.left[n] = kneeAndClamp (oL);
        signal.right[n] = kneeAndClamp (oR);
    }
}
