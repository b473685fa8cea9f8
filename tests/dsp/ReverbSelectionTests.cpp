#include "EngineHarness.h"
#include "LumaireVerbDSP.h"
#include "ReferenceReverbs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

using harness::preparedEngine;

namespace
{
template <typename T>
std::vector<unsigned char> bytesOf (const T& object)
{
    static_assert (std::is_trivially_copyable_v<T>);
    std::vector<unsigned char> bytes (sizeof (T));
    std::memcpy (bytes.data(), &object, sizeof (T));
    return bytes;
}

// Everything a network keeps: its object (positions, memories, coefficients)
// and its region of the sample memory.
struct NetworkState
{
    std::vector<unsigned char> object;
    std::vector<float> region;
    bool operator== (const NetworkState& other) const { return object == other.object && region == other.region; }
};

NetworkState stateOf (const LumaireVerbDSP& dsp, int type)
{
    const auto regionOf = [&] (double base, int length) {
        const float* start = dsp.getMemory().data() + SampleMemoryLayout::index (base);
        return std::vector<float> (start, start + length);
    };
    const auto& layout = dsp.getLayout();
    switch (type)
    {
        case 0: return { bytesOf (dsp.getVerbity2()), regionOf (layout.verbity2LeftBase, Verbity2Network::regionLength) };
        case 1: return { bytesOf (dsp.getBloom()), regionOf (layout.bloomLinesBase, BloomNetwork::regionLength) };
        default: return { bytesOf (dsp.getDattorro()), regionOf (layout.dattorroBase, DattorroNetwork::regionLength) };
    }
}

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

TEST (ReverbSelection, NetworksNotSelectedAreFrozen)
{
    const struct { int a, b; double sampleRate; } cases[] = {
        { 0, 1, 44100.0 }, { 1, 2, 96000.0 }, { 2, 0, 48000.0 }, { 0, 2, 192000.0 },
    };
    for (const auto& c : cases)
    {
        auto dsp = preparedEngine (c.sampleRate, { { LumaireVerbDSP::reverbType, (double) c.a } });
        harness::run (*dsp, noiseSignal (6000, 1u));
        const NetworkState whileSelected = stateOf (*dsp, c.a); // for Verbity2 with its draws

        selectType (*dsp, c.b);
        harness::run (*dsp, noiseSignal (6000, 3u));
        EXPECT_TRUE (stateOf (*dsp, c.a) == whileSelected) << c.a << " while " << c.b << " ran";

        selectType (*dsp, c.a);
        harness::run (*dsp, noiseSignal (1000, 5u));
        EXPECT_FALSE (stateOf (*dsp, c.a) == whileSelected) << c.a << " resumed";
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
