#pragma once

#include <cmath>

namespace literal
{
// Number conventions shared by every stage of the engine.
struct EngineMath
{
    static constexpr double pi = 3.14159265358979323846;
    static constexpr double twoPi = 2.0 * pi;

    // Unit conversions of the slider inputs: percent to a fraction, ms to s.
    static constexpr double percent = 0.01;
    static constexpr double millisecondsPerSecond = 0.001;

    // Two engine values count as equal when they differ by less than this.
    static constexpr double equalityTolerance = 1e-5;

    // Filter states below this magnitude are treated as silence.
    static constexpr double flushThreshold = 1.18e-37;

    static bool equal (double a, double b) { return std::abs (a - b) < equalityTolerance; }

    static double flush (double x) { return std::abs (x) >= flushThreshold ? x : 0.0; }

    // Coefficient a of the one-pole y <- a*y + (1 - a)*x with the given cut-off.
    static double onePoleCoefficient (double cutoffHz, double sampleRate)
    {
        return std::exp (-twoPi * cutoffHz / sampleRate);
    }
};
} // namespace literal
