#pragma once

#include <cstdint>

// White noise from a 32-bit linear congruential generator: uniform in
// [-1, 1), cheap, and the same sequence for the same seed on every machine,
// so that the development tools' runs can be repeated bit for bit.
class LcgNoise
{
public:
    explicit LcgNoise (std::uint32_t seed) : state (seed) {}

    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (double) (state >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state;
};
