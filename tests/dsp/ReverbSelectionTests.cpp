#include "EngineHarness.h"
#include "LumaireVerbDSP.h"
#include "ReferenceReverbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using harness::preparedEngine;

namespace
{
harness::Stereo noiseSignal (int length, unsigned seed)
{
    harness::Stereo s;
    for (double x : reverbref::noise (length, 0.8, seed))
        s.left.push_back ((float) x);
    for (double x : reverbref::noise (length, 0.8, seed + 1))
        s.right.push_back ((float) x);
    return s;
}

void selectType (LumaireVerbDSP& dsp, int type)
{
    dsp.setSliderInput (LumaireVerbDSP::reverbType, type);
    dsp.slider();
}
} // namespace

// A noise burst rings in a network that does not decay; the type moves on
// to another network and, long after the burst, back. The network selected
// again must start from silence: with nothing coming in, nothing comes out,
// rather than the old tail at full strength.
TEST (ReverbSelection, ANetworkSelectedAgainStartsFromSilence)
{
    const struct { int ringing, other; double sampleRate; } cases[] = {
        { 2, 0, 44100.0 }, { 1, 2, 96000.0 }, { 2, 1, 48000.0 }, { 1, 0, 192000.0 },
    };
    for (const auto& c : cases)
    {
        auto dsp = preparedEngine (c.sampleRate, { { LumaireVerbDSP::reverbType, (double) c.ringing },
                                                   { LumaireVerbDSP::reverbMix, 100.0 },
                                                   { LumaireVerbDSP::reverbDecay, 100.0 },
                                                   { LumaireVerbDSP::delayMix, 0.0 } });
        const int burst = (int) (0.3 * c.sampleRate);
        harness::run (*dsp, noiseSignal (burst, 11u));
        const auto silence = [&] (double seconds) {
            const auto length = (size_t) (seconds * c.sampleRate);
            return harness::Stereo { std::vector<float> (length), std::vector<float> (length) };
        };
        const auto ringing = harness::run (*dsp, silence (0.3));
        ASSERT_TRUE (std::any_of (ringing.left.begin(), ringing.left.end(), [] (float x) { return x != 0.0f; }))
            << c.ringing << " rings";

        selectType (*dsp, c.other); // hears only silence from here on
        harness::run (*dsp, silence (1.0));
        const auto& layout = dsp->getLayout();
        const double base = c.ringing == 1 ? layout.bloomLinesBase : layout.dattorroBase;
        const int length = c.ringing == 1 ? BloomNetwork::regionLength : DattorroNetwork::regionLength;
        const float* region = dsp->getMemory().data() + SampleMemoryLayout::index (base);
        EXPECT_TRUE (std::all_of (region, region + length, [] (float x) { return x == 0.0f; }))
            << c.ringing << " is cleared while the other network plays";

        selectType (*dsp, c.ringing);
        const auto after = harness::run (*dsp, silence (0.5));
        for (const auto* channel : { &after.left, &after.right })
            EXPECT_TRUE (std::all_of (channel->begin(), channel->end(), [] (float x) { return x == 0.0f; }))
                << c.ringing << " after " << c.other << " at " << c.sampleRate;
    }
}

TEST (ReverbSelection, ParameterChangeRestartsTheSharedCycle)
{
    // At 192 kHz the cycle-based networks step every fourth sample; a step
    // rewrites their up-sample slots. After a parameter change the next step
    // comes a whole cycle later, wherever the cycle stood.
    for (int type : { 0, 1 })
    {
        auto dsp = preparedEngine (192000.0, { { LumaireVerbDSP::reverbType, (double) type },
                                               { LumaireVerbDSP::reverbSize, 0.0 } });
        harness::run (*dsp, noiseSignal (4001, 7u)); // leaves the counter at 1
        ASSERT_EQ (dsp->getCycle().counter(), 1.0);

        const auto& layout = dsp->getLayout();
        const float* memory = dsp->getMemory().data();
        const float* slots = type == 0 ? memory + SampleMemoryLayout::index (layout.verbity2LeftBase) + Verbity2Network::channelRegionLength - 7
                                       : memory + SampleMemoryLayout::index (layout.bloomUpsampleBase);
        const auto stepsWithin = [&] (int samples) {
            std::vector<int> steps;
            const auto input = noiseSignal (samples, 9u);
            for (int i = 0; i < samples; ++i)
            {
                const std::vector<float> before (slots, slots + 5);
                float l = input.left[(size_t) i], r = input.right[(size_t) i];
                float* channels[] = { &l, &r };
                dsp->processBlock (channels, 2, 1);
                if (! std::equal (before.begin(), before.end(), slots))
                    steps.push_back (i);
            }
            return steps;
        };

        EXPECT_EQ (stepsWithin (6), (std::vector<int> { 2 })) << type; // counter 1 -> 4 at the third sample
        dsp->setSliderInput (LumaireVerbDSP::reverbDecay, 40.0);        // counter 3 when this happens
        dsp->slider();
        EXPECT_EQ (stepsWithin (10), (std::vector<int> { 3, 7 })) << type;
    }
}
