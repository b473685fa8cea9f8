// processBlock and reset run on the host's audio thread: they must not
// allocate, whatever the reverb type and however many parameters changed
// since the last block.

#include "AllocationCounting.h"
#include "LumaireVerbProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST (RealtimeSafety, ProcessBlockNeverAllocates)
{
    LumaireVerbProcessor processor;
    processor.prepareToPlay (96000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < 30; ++block)
    {
        // Every few blocks the host moves all fourteen parameters.
        if (block % 3 == 0)
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (std::fmod (0.37f * (float) (block + parameter->getParameterIndex()), 1.0f));

        for (int i = 0; i < 256; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.5f * std::sin (0.01f * (float) (block * 256 + i + 17 * ch)));

        // Watching covers only the processBlock and reset calls; the parameter moves and buffer
        // fills above fall outside it.
        AllocationCounting::watching = true;
        processor.processBlock (buffer, midi);
        // Blocks 9, 19 and 29 are each followed by a reset, so reset is counted too, and the next
        // block starts from the reset state.
        if (block % 10 == 9)
            processor.reset(); // a host's reset comes on the audio thread
        AllocationCounting::watching = false;
    }

    // Compared with zero, not with a count taken before the loop.
    EXPECT_EQ (AllocationCounting::count.load(), 0);
}

// Things real hosts do now and then. None may crash, allocate in the audio
// path or produce anything but finite samples.
namespace
{
// One prepared processor per case, with its MIDI buffer; process wraps channel arrays that the
// caller owns, so the processor writes straight into the test's vectors and the pointers can be
// null or shared.
struct MisuseRig
{
    LumaireVerbProcessor processor;
    juce::MidiBuffer midi;

    explicit MisuseRig (double sampleRate = 48000.0, int announcedBlock = 64)
    {
        // The plate: unlike Verbity2's draws, nothing of it carries over a preparation.
        processor.parameters.getParameter ("reverbType")->setValueNotifyingHost (1.0f);
        processor.parameters.getParameter ("reverbMix")->setValueNotifyingHost (0.8f);
        processor.prepareToPlay (sampleRate, announcedBlock);
    }

    // Processes the channels as given, counting allocations.
    void process (float* const* channels, int numChannels, int numSamples)
    {
        // This AudioBuffer constructor refers to the given channel pointers without copying them,
        // which is what lets the tests pass null and overlapping pointers.
        juce::AudioBuffer<float> buffer (channels, numChannels, numSamples);
        AllocationCounting::watching = true;
        processor.processBlock (buffer, midi);
        AllocationCounting::watching = false;
    }
};

std::vector<float> sine (int length, float frequency)
{
    std::vector<float> out ((size_t) length);
    for (int i = 0; i < length; ++i)
        out[(size_t) i] = 0.5f * std::sin (frequency * (float) i);
    return out;
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}
} // namespace

TEST (HostMisuse, EmptyAndOversizedBlocksChangeNothingButTheirLength)
{
    const auto left = sine (10000, 0.01f), right = sine (10000, 0.013f);

    MisuseRig reference;
    auto expectedL = left, expectedR = right;
    // The reference runs in the announced 64-sample blocks: 156 full blocks and then one of 16
    // samples (10000 − 156 × 64).
    for (int start = 0; start < 10000; start += 64)
    {
        float* channels[] = { expectedL.data() + start, expectedR.data() + start };
        reference.process (channels, 2, std::min (64, 10000 - start));
    }

    // Announced 64, given blocks of 0 and of 5000 samples.
    MisuseRig rig;
    const int countBefore = AllocationCounting::count.load();
    auto l = left, r = right;
    // Each half gets an empty block first, then all 5000 samples in one call, about 78 times the
    // announced size; the output must still match the 64-sample reference exactly.
    for (int start : { 0, 5000 })
    {
        float* channels[] = { l.data() + start, r.data() + start };
        rig.process (channels, 2, 0);
        rig.process (channels, 2, 5000);
    }
    EXPECT_EQ (l, expectedL);
    EXPECT_EQ (r, expectedR);
    // No allocation, even for a block far longer than prepareToPlay announced.
    EXPECT_EQ (AllocationCounting::count.load(), countBefore);
}

TEST (HostMisuse, MissingAndSharedChannelPointers)
{
    MisuseRig rig;
    const int countBefore = AllocationCounting::count.load();
    auto a = sine (4096, 0.02f), b = sine (4096, 0.03f);

    // Each of these calls passes a pointer pattern a host might produce; only finiteness and the
    // allocation count are checked, not the values.
    float* missingRight[] = { a.data(), nullptr };
    rig.process (missingRight, 2, 512);
    float* missingLeft[] = { nullptr, b.data() };
    rig.process (missingLeft, 2, 512);
    float* missingBoth[] = { nullptr, nullptr };
    rig.process (missingBoth, 2, 512);
    float* same[] = { a.data() + 512, a.data() + 512 };
    rig.process (same, 2, 512);
    float* overlapping[] = { b.data() + 1024, b.data() + 1025 }; // right is left one sample on
    rig.process (overlapping, 2, 1024);

    EXPECT_TRUE (allFinite (a) && allFinite (b));
    EXPECT_EQ (AllocationCounting::count.load(), countBefore);
}

TEST (HostMisuse, MissingRightChannelIsProcessedAsASingleChannel)
{
    auto withMissing = sine (2048, 0.02f);
    auto single = withMissing;
    MisuseRig a, b;
    float* missingRight[] = { withMissing.data(), nullptr };
    // A left channel with a null right pointer must come out exactly like a genuine one-channel
    // buffer.
    a.process (missingRight, 2, 2048);
    float* one[] = { single.data() };
    b.process (one, 1, 2048);
    EXPECT_EQ (withMissing, single);
}

TEST (HostMisuse, PreparedAgainAtAnotherRateWithoutARelease)
{
    const auto signal = sine (9600, 0.05f);
    // The reference is 0.1 s at 96 kHz from a processor prepared only at that rate.
    MisuseRig fresh (96000.0, 480);
    auto expected = signal, expectedRight = signal;
    float* freshChannels[] = { expected.data(), expectedRight.data() };
    fresh.process (freshChannels, 2, 9600);

    MisuseRig rig (44100.0, 256);
    auto first = sine (44100, 0.07f), firstRight = first;
    float* firstChannels[] = { first.data(), firstRight.data() };
    // One second of sound at 44.1 kHz leaves state behind that the second prepareToPlay must
    // clear.
    rig.process (firstChannels, 2, 44100);
    rig.processor.prepareToPlay (96000.0, 480); // no releaseResources in between

    auto out = signal, outRight = signal;
    float* channels[] = { out.data(), outRight.data() };
    rig.process (channels, 2, 9600);
    EXPECT_EQ (out, expected) << "starts from silence at the new rate";
    EXPECT_EQ (outRight, expectedRight);
}

TEST (HostMisuse, PrepareAndReleaseInQuickSuccession)
{
    MisuseRig rig;
    // 80 releases and 80 preparations, alternating rates with announced sizes from 32 to 71, each
    // pass ending at 96 kHz with 1024; then comes a 3000-sample block, more than was announced.
    for (int i = 0; i < 40; ++i)
    {
        rig.processor.releaseResources();
        rig.processor.prepareToPlay (i % 2 == 0 ? 44100.0 : 48000.0, 32 + i);
        rig.processor.releaseResources();
        rig.processor.prepareToPlay (96000.0, 1024);
    }
    const int countBefore = AllocationCounting::count.load();
    auto l = sine (3000, 0.04f), r = sine (3000, 0.05f);
    float* channels[] = { l.data(), r.data() };
    rig.process (channels, 2, 3000);
    EXPECT_TRUE (allFinite (l) && allFinite (r));
    EXPECT_EQ (AllocationCounting::count.load(), countBefore);
}

TEST (HostMisuse, ProcessingBeforeAnyPreparationLeavesTheBlockAlone)
{
    LumaireVerbProcessor processor;
    auto l = sine (512, 0.04f), r = sine (512, 0.05f);
    const auto before = l;
    float* channels[] = { l.data(), r.data() };
    // The processor is never prepared; only the left channel is compared.
    juce::AudioBuffer<float> buffer (channels, 2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (l, before);
}

TEST (RealtimeSafety, TailLengthIsCheapToAskFromTheAudioThread)
{
    LumaireVerbProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const int countBefore = AllocationCounting::count.load();
    AllocationCounting::watching = true;
    double tail = 0.0;
    // 1000 calls, all inside the watched span.
    for (int i = 0; i < 1000; ++i)
        tail += processor.getTailLengthSeconds();
    AllocationCounting::watching = false;
    EXPECT_EQ (AllocationCounting::count.load(), countBefore);
    EXPECT_GT (tail, 0.0);
}
