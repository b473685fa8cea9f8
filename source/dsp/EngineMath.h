#pragma once

#include <cmath>

// Number conventions shared by every stage of the engine.
struct EngineMath
{
    static constexpr double pi = 3.14159265358979323846;
    static constexpr double twoPi = 2.0 * pi;

    // The engine turns slider values into fractions by multiplying by one
    // percent; the reverb networks' formulas divide by a hundred instead
    // (fractionOfPercent), which can differ in the last bit, so both stay.
    static constexpr double percent = 0.01;
    static double fractionOfPercent (double value) { return value / 100.0; }

    static constexpr double secondsPerMillisecond = 0.001;

    // The highest frequency a signal sampled at this rate can hold.
    static double nyquistFrequency (double sampleRate) { return 0.5 * sampleRate; }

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

    // The same double as fmod(x, length) for 0 <= x < 2 length, where the
    // remainder is x itself or x - length (a subtraction that is exact
    // there), without the library call.
    static double wrapOnce (double x, double length) { return x >= length ? x - length : x; }
};
