// What a broken host buffer does to the engine: samples that are not numbers
// or are infinite count as silence where they enter, so the output is finite
// from that sample on and everything already ringing rings on exactly as if
// the broken samples had been silent.

#include "EngineHarness.h"
#include "LumaireVerbDSP.h"
#include "ReferenceStages.h"
#include "ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Broken
{
    size_t at;
    bool left, right;
    float value;
};

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}
} // namespace

TEST (EngineRobustness, NonFiniteInputCountsAsSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Broken broken[] = {
        { 700, true, true, nan },     { 701, true, false, inf }, { 5000, false, true, -inf },
        { 9000, true, true, -nan },   { 9001, true, true, inf }, { 9002, false, true, nan },
        { 15000, true, false, nan },
    };

    const ScopedFlushToZero flushToZero;
    for (double type : { 0.0, 1.0, 2.0, 3.0 }) // 3 selects no network: the input passes through
        for (double sampleRate : { 44100.0, 96000.0 })
        {
            harness::Stereo clean { reference::noise (20000, 0.5f, 51u), reference::noise (20000, 0.5f, 52u) };
            auto dirty = clean;
            for (const auto& b : broken)
            {
                if (b.left)
                {
                    clean.left[b.at] = 0.0f;
                    dirty.left[b.at] = b.value;
                }
                if (b.right)
                {
                    clean.right[b.at] = 0.0f;
                    dirty.right[b.at] = b.value;
                }
            }

            const std::initializer_list<std::pair<int, double>> settings = { { LumaireVerbDSP::reverbType, type },
                                                                             { LumaireVerbDSP::reverbMix, 80.0 } };
            auto expectedEngine = harness::preparedEngine (sampleRate, settings);
            auto engine = harness::preparedEngine (sampleRate, settings);
            const auto expected = harness::run (*expectedEngine, clean, 333);
            const auto out = harness::run (*engine, dirty, 333);

            EXPECT_TRUE (allFinite (out.left) && allFinite (out.right)) << type << " at " << sampleRate;
            EXPECT_EQ (out.left, expected.left) << type << " at " << sampleRate;
            EXPECT_EQ (out.right, expected.right) << type << " at " << sampleRate;
        }
}
