/*
 * Tests SampleMemoryLayout::forSampleRate, which places every delay line and network region end to
 * end in one float memory. It also tests the engine's prepare, which sizes and zeroes that memory.
 * Lines that depend on the rate come first, the fixed-size network regions follow, and a fixed
 * unused stretch ends the memory.
 */
#include "EngineHarness.h"
#include "SampleMemoryLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Region sizes in floats that stay the same at every rate: 67422 per Verbity2 channel, plus the
// Bloom lines, the Bloom up-sample slots and the Dattorro region.
constexpr double verbity2ChannelFloats = 67422.0;
constexpr double bloomLineFloats = 472848.0;
constexpr double bloomUpsampleFloats = 14.0;
constexpr double dattorroFloats = 20191.0;
// Floats between the last region and the total, the same at every rate checked. The fixed regions
// plus this stretch make 750000.
constexpr double unusedTailFloats = 122103.0;
} // namespace

TEST (SampleMemoryLayout, At44100HoldsEveryRegionAtItsKnownPlace)
{
    const auto layout = SampleMemoryLayout::forSampleRate (44100.0);
    // 2 * (44100 + 4410 + 2 * 530 + 375000) = 849140. The chorus line is ceil(0.012 * 44100) =
    // ceil(529.2) = 530.
    EXPECT_EQ (layout.totalLength, 849140.0);
    EXPECT_EQ (layout.chorusLineLength, 530.0);
    EXPECT_EQ (layout.delayLineLength, 44100.0);
    EXPECT_EQ (layout.preDelayLineLength, 4410.0);

    // Bases add up in order: four chorus lines of 530 reach 2120, two delay lines of 44100 reach
    // 90320, and two pre-delay lines of 4410 reach 99140.
    const struct { const char* name; double base, expected; } bases[] = {
        { "chorus A left", layout.chorusALeftBase, 0.0 },
        { "chorus A right", layout.chorusARightBase, 530.0 },
        { "chorus B left", layout.chorusBLeftBase, 1060.0 },
        { "chorus B right", layout.chorusBRightBase, 1590.0 },
        { "delay left", layout.delayLeftBase, 2120.0 },
        { "delay right", layout.delayRightBase, 46220.0 },
        { "pre-delay left", layout.preDelayLeftBase, 90320.0 },
        { "pre-delay right", layout.preDelayRightBase, 94730.0 },
        { "Verbity2 left", layout.verbity2LeftBase, 99140.0 },
        { "Verbity2 right", layout.verbity2RightBase, 166562.0 },
        { "Bloom lines", layout.bloomLinesBase, 233984.0 },
        { "Bloom up-sample", layout.bloomUpsampleBase, 706832.0 },
        { "Dattorro", layout.dattorroBase, 706846.0 },
        { "end of regions", layout.endOfRegions, 727037.0 },
    };
    for (const auto& b : bases)
        EXPECT_EQ (b.base, b.expected) << b.name;
}

TEST (SampleMemoryLayout, RegionsFollowEachOtherAtEveryRate)
{
    for (double sr : { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        const auto layout = SampleMemoryLayout::forSampleRate (sr);
        // Each line is rounded up on its own; for example 0.012 * 11025 = 132.3 becomes 133.
        const double c12 = std::ceil (0.012 * sr), c1s = std::ceil (sr), c100 = std::ceil (0.1 * sr);
        // The 375000 per half covers the fixed regions and the unused tail: 627897 + 122103 =
        // 750000 = 2 * 375000.
        EXPECT_EQ (layout.totalLength, 2.0 * (c1s + c100 + 2.0 * c12 + 375000.0)) << sr;

        const struct { double base, length; } regions[] = {
            { layout.chorusALeftBase, c12 }, { layout.chorusARightBase, c12 },
            { layout.chorusBLeftBase, c12 }, { layout.chorusBRightBase, c12 },
            { layout.delayLeftBase, c1s }, { layout.delayRightBase, c1s },
            { layout.preDelayLeftBase, c100 }, { layout.preDelayRightBase, c100 },
            { layout.verbity2LeftBase, verbity2ChannelFloats }, { layout.verbity2RightBase, verbity2ChannelFloats },
            { layout.bloomLinesBase, bloomLineFloats }, { layout.bloomUpsampleBase, bloomUpsampleFloats },
            { layout.dattorroBase, dattorroFloats },
        };
        // Walks the regions in order and requires each to start where the previous one ended.
        double expectedBase = 0.0;
        for (const auto& region : regions)
        {
            EXPECT_EQ (region.base, expectedBase) << sr;
            expectedBase += region.length;
        }
        EXPECT_EQ (layout.endOfRegions, expectedBase) << sr;
        EXPECT_EQ (layout.totalLength - layout.endOfRegions, unusedTailFloats) << sr;
    }
}

TEST (SampleMemoryLayout, NetworkRegionsHoldTheirNetworks)
{
    const auto layout = SampleMemoryLayout::forSampleRate (48000.0);
    // The layout must agree with each network's own regionLength; for Verbity2 that is both
    // channels, 2 * 67422.
    EXPECT_EQ (layout.bloomLinesBase - layout.verbity2LeftBase, (double) Verbity2Network::regionLength);
    EXPECT_EQ (layout.dattorroBase - layout.bloomLinesBase, (double) BloomNetwork::regionLength);
    EXPECT_EQ (layout.endOfRegions - layout.dattorroBase, (double) DattorroNetwork::regionLength);
}

TEST (SampleMemoryLayout, PrepareSizesAndZeroesTheMemoryReusingItsAllocation)
{
    auto dsp = harness::preparedEngine (96000.0);
    EXPECT_EQ (dsp->getMemory().size(), (size_t) SampleMemoryLayout::forSampleRate (96000.0).totalLength);

    // Nonzero input fills the lines first, so the zeroing done by the second prepare can be seen.
    harness::run (*dsp, { std::vector<float> (20000, 0.5f), std::vector<float> (20000, -0.5f) });
    const float* const allocation = dsp->getMemory().data();

    // Going from 96 kHz to 44.1 kHz shrinks the memory, and the data pointer must stay the same,
    // so no new allocation is made.
    dsp->prepare (44100.0);
    EXPECT_EQ (dsp->getMemory().size(), 849140u);
    EXPECT_EQ (dsp->getMemory().data(), allocation);
    for (float x : dsp->getMemory())
        ASSERT_EQ (x, 0.0f);
}
