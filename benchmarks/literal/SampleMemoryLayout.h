#pragma once

#include <cstddef>

namespace literal
{
// Where every delay line of the engine lives in its one flat float memory.
// Lengths and bases are whole numbers held as doubles, as the stages use them
// in their position arithmetic.
struct SampleMemoryLayout
{
    static constexpr double chorusLineSeconds = 0.012;
    static constexpr double delayLineSeconds = 1.0;
    static constexpr double preDelayLineSeconds = 0.1;
    // Covers the three reverb networks with room to spare; the tail past
    // their regions stays zero and is never addressed.
    static constexpr double fixedFloatsPerChannel = 375000.0;

    double chorusLineLength = 0.0;   // ceil(0.012 sr)
    double delayLineLength = 0.0;    // ceil(sr)
    double preDelayLineLength = 0.0; // ceil(0.1 sr)
    double totalLength = 0.0;

    double chorusALeftBase = 0.0;
    double chorusARightBase = 0.0;
    double chorusBLeftBase = 0.0;
    double chorusBRightBase = 0.0;
    double delayLeftBase = 0.0;
    double delayRightBase = 0.0;
    double preDelayLeftBase = 0.0;
    double preDelayRightBase = 0.0;
    double verbity2LeftBase = 0.0;
    double verbity2RightBase = 0.0;
    double bloomLinesBase = 0.0;
    double bloomUpsampleBase = 0.0;
    double dattorroBase = 0.0;
    double endOfRegions = 0.0; // first element after the last region

    static SampleMemoryLayout forSampleRate (double sampleRate);

    static std::size_t index (double base) { return (std::size_t) base; }
};
} // namespace literal
