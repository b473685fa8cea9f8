// Controls moved while sound plays: each move, each drag and the host's
// bypass must add nothing a listener hears as a click. The click meter's
// cases run through the processor, and the bypass is checked for what it
// promises: the input exactly while bypassed, and no echo from before it
// once the effect is back.

#include "ClickMeasurement.h"
#include "ProcessorClickRenderer.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// What a move may add above 3 kHz over the settings it passes through before
// a listener would call it a click.
constexpr double clickLineDb = 3.0;

float noiseAt (int n, int ch)
{
    auto x = (std::uint32_t) (n * 2 + ch) * 2654435761u;
    x ^= x >> 13;
    return (float) ((double) (x & 0xffffu) / 32768.0 - 1.0) * 0.5f;
}
} // namespace

TEST (ControlChanges, NoMoveOrDragAddsAClick)
{
    ProcessorClickRenderer renderer;
    for (const auto& clickCase : ClickCase::table (ClickMeasurement::blockSize, ClickMeasurement::sampleRate))
    {
        const auto result = ClickMeasurement::measure (renderer, clickCase);
        ASSERT_TRUE (result.has_value()) << clickCase.name;
        EXPECT_LE (result->addedDb, clickLineDb) << clickCase.name << ", frame " << result->worstFrame;
    }
}

TEST (ControlChanges, BypassPassesTheInputAndForgetsWhatCameBefore)
{
    for (const int blockSize : { 64, 512 })
    {
        LumaireVerbProcessor processor;
        harness::setParameter (processor, "reverbType", 2.0f); // a plate that never dies away
        harness::setParameter (processor, "reverbDecay", 100.0f);
        harness::setParameter (processor, "delayFeedback", 95.0f);
        processor.prepareToPlay (48000.0, blockSize);
        const int second = 48000 / blockSize;

        harness::renderBlocks (processor, second, blockSize, noiseAt);
        harness::renderBlocks (processor, second / 10, blockSize, noiseAt, true); // the fade out

        // Fully bypassed, the input comes out as it went in, bit for bit.
        const auto bypassed = harness::renderBlocks (processor, 2 * second, blockSize, noiseAt, true);
        for (int block = 0, i = 0; block < 2 * second; ++block)
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n, ++i)
                    ASSERT_EQ (bypassed[(size_t) i], noiseAt (block * blockSize + n, ch)) << blockSize << ": block " << block;

        // Back on, in silence: nothing of the noise heard before the bypass.
        const auto back = harness::renderBlocks (processor, second, blockSize, [] (int, int) { return 0.0f; });
        EXPECT_TRUE (std::all_of (back.begin(), back.end(), [] (float x) { return x == 0.0f; })) << blockSize;
    }
}
