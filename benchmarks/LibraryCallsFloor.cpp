/*
 * Times, on the thread's CPU clock, loops that make only the library calls and arithmetic
 * described for the two floors. Each loop's sum is written to a volatile, a write that must
 * happen, so the calls behind the sum stay in the program. Both functions derive their step length
 * from the rate the same way, and both divide the elapsed time by every host sample.
 */
#include "LibraryCallsFloor.h"

#include "CpuClock.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

// An oscillator phase advanced and wrapped the way the stages do it.
struct Phase
{
    double value = 0.0, step = 0.0, turn = 0.0;

    // A single subtraction is enough to wrap because the step is tiny against the turn: at 44100
    // Hz the chorus step is 0.7π / 44100, about 5e-5 radians, against 2π.
    double next()
    {
        value = value + step;
        if (value >= turn)
            value = value - turn;
        return value;
    }
};

volatile double sink = 0.0;
} // namespace

double libraryCallsNanoseconds (int reverbType, double sampleRate, const std::vector<float>& input)
{
    Phase chorus { 0.0, (2.0 * 0.35 * pi) / sampleRate, twoPi };
    Phase delay { 0.0, (2.0 * 0.5 * pi) / sampleRate, twoPi };
    Phase plateLeft { 0.0, 0.5 / sampleRate, 1.0 };
    Phase plateRight { 0.0, 1.07 * 0.5 / sampleRate, 1.0 };
    // One network step per cycleLength host samples: 44100 and 48000 give 1, and 88200 and 96000
    // give 2, held between 1 and 4.
    const int cycleLength = std::clamp ((int) std::floor (sampleRate / 44100.0), 1, 4);
    double feedbackLeft = 0.0, feedbackRight = 0.0;

    double sum = 0.0;
    const double start = threadCpuNanoseconds();
    for (size_t n = 0; n < input.size(); ++n)
    {
        const double phi = chorus.next();
        sum += std::sin (phi) + std::sin (pi + phi) + std::sin (delay.next());

        // Bloom's step falls on the last sample of each cycle, so a cycle of 2 runs it at samples
        // 1, 3, 5 and so on.
        if (reverbType == 1 && (int) (n % (size_t) cycleLength) == cycleLength - 1)
        {
            const double a = std::sin ((double) input[n] + feedbackLeft);
            const double b = std::sin (-(double) input[n] + feedbackRight);
            feedbackLeft = 0.5 * a;
            feedbackRight = 0.5 * b;
            sum += std::asin (a) + std::asin (b);
        }
        else if (reverbType == 2)
        {
            sum += std::sin (twoPi * plateLeft.next()) + std::sin (twoPi * plateRight.next());
        }
    }
    const double elapsed = threadCpuNanoseconds() - start;
    sink = sum;
    return elapsed / (double) input.size();
}

double bloomChainNanoseconds (double sampleRate, const std::vector<float>& input)
{
    constexpr int activeStages = 20, averagedStages = 14;
    double stored[activeStages], memory[2][activeStages] {};
    for (int k = 0; k < activeStages; ++k)
        stored[k] = (double) input[(size_t) k % input.size()];
    const int cycleLength = std::clamp ((int) std::floor (sampleRate / 44100.0), 1, 4);
    double a = 0.0, b = 0.0, sum = 0.0;

    const double start = threadCpuNanoseconds();
    // Starts at the last sample of the first cycle and visits only step samples, yet the total
    // time is divided by all host samples.
    for (size_t n = (size_t) cycleLength - 1; n < input.size(); n += (size_t) cycleLength)
    {
        a = std::sin ((double) input[n] + 0.5 * a);
        b = std::sin (-(double) input[n] + 0.5 * b);
        for (int k = 0; k < activeStages; ++k)
        {
            const double r = stored[k];
            const double w = a - 0.5 * r, w2 = b - 0.5 * r;
            a = r + 0.5 * w;
            b = r + 0.5 * w2;
            // With 20 stages and 14 of them averaged, stages 6 to 19 average each output with that
            // stage's output from the previous step.
            if (k >= activeStages - averagedStages)
            {
                const double previousA = memory[0][k], previousB = memory[1][k];
                memory[0][k] = a;
                memory[1][k] = b;
                a = (a + previousA) / 2.0;
                b = (b + previousB) / 2.0;
            }
        }
        // The clamp keeps asin's argument inside its domain.
        sum += std::asin (std::clamp (a, -1.0, 1.0)) + std::asin (std::clamp (b, -1.0, 1.0));
    }
    const double elapsed = threadCpuNanoseconds() - start;
    sink = sum;
    return elapsed / (double) input.size();
}

