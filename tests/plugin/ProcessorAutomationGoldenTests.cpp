// The processor's output while the host automates its parameters between
// blocks, compared with fingerprints of the output (taken when the changes
// learned to crossfade; the engine's golden tests hold the bits of settings
// held still). Unlike the engine's golden tests these run through the
// parameter tree and the push at the start of each block, so a push that
// stopped reaching the engine, or reached it in another order, changes the
// fingerprint.

#include "OutputHash.h"
#include "ProcessorHarness.h"
#include "ReferenceStages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
struct Automation
{
    double atSeconds;
    const char* id;
    float value;
};

struct Burst
{
    double from, to;
};

// Noise bursts (and one impulse, a burst of one sample) in otherwise silent input.
std::vector<float> burstSignal (double sampleRate, double seconds, std::initializer_list<Burst> bursts, std::uint32_t seed)
{
    const int length = (int) (seconds * sampleRate);
    const auto noise = reference::noise (length, 0.6f, seed);
    std::vector<float> signal ((size_t) length, 0.0f);
    for (const auto& b : bursts)
    {
        const auto from = (size_t) std::lround (b.from * sampleRate);
        const auto to = std::max (from + 1, (size_t) std::lround (b.to * sampleRate));
        for (size_t n = from; n < to && n < signal.size(); ++n)
            signal[n] = noise[n];
    }
    return signal;
}

// Plays the signals through the prepared processor in blocks, applying each
// automation before the first block that starts at or after its time, and
// adds the output to the hash.
void play (LumaireVerbProcessor& processor, double sampleRate, int blockSize, std::vector<float> left,
           std::vector<float> right, const std::vector<Automation>& automation, golden::OutputHash& hash)
{
    juce::MidiBuffer midi;
    size_t next = 0;
    const int length = (int) left.size();
    for (int start = 0; start < length; start += blockSize)
    {
        for (; next < automation.size() && automation[next].atSeconds * sampleRate <= start; ++next)
            harness::setParameter (processor, automation[next].id, automation[next].value);

        float* channels[] = { left.data() + start, right.data() + start };
        juce::AudioBuffer<float> block (channels, 2, std::min (blockSize, length - start));
        processor.processBlock (block, midi);
    }
    for (size_t n = 0; n < left.size(); ++n)
    {
        hash.add (left[n]);
        hash.add (right[n]);
    }
}
} // namespace

TEST (ProcessorAutomationGolden, ParametersChangingWhileAudioRuns)
{
    // Each reverb type is switched away from while its tail still sounds and
    // later selected again, when it starts from silence.
    const std::vector<Automation> automation = {
        { 0.30, "reverbDecay", 85.0f },  { 0.30, "width", 60.0f },
        { 0.60, "reverbType", 2.0f },
        { 0.90, "reverbSize", 30.0f },   { 0.90, "chorusEQ", 10.0f },
        { 1.20, "reverbType", 1.0f },    { 1.20, "reverbSize", 100.0f }, { 1.20, "reverbDampen", 60.0f },
        { 1.60, "reverbType", 0.0f },
        { 2.00, "delayTime", 200.0f },   { 2.00, "delayFeedback", 80.0f }, { 2.00, "chorusLevel", 0.0f },
        { 2.20, "reverbType", 2.0f },    { 2.20, "reverbDecay", 40.0f },
        { 2.50, "reverbMix", 100.0f },   { 2.50, "lowPass", 4.0f },       { 2.50, "highPass", 60.0f },
        { 2.50, "preDelay", 30.5f },     { 2.50, "delayMix", 0.0f },
        { 3.00, "reverbType", 1.0f },    { 3.00, "width", -150.0f },
        { 3.40, "reverbType", 0.0f },    { 3.40, "reverbDecay", 100.0f }, { 3.40, "reverbSize", 0.0f },
    };
    const struct { double sampleRate; int blockSize; std::uint64_t fingerprint; } cases[] = {
        { 44100.0, 256, 0x4e3cb6fb7f45b469ull },
        { 96000.0, 999, 0x3702a90d466dbcceull },
    };
    for (const auto& c : cases)
    {
        const double seconds = 4.0;
        const std::initializer_list<Burst> bursts = { { 0.0, 0.4 }, { 0.8, 1.0 }, { 2.4, 2.5 }, { 3.2, 3.2 } };
        LumaireVerbProcessor processor;
        processor.prepareToPlay (c.sampleRate, c.blockSize);
        golden::OutputHash hash;
        play (processor, c.sampleRate, c.blockSize, burstSignal (c.sampleRate, seconds, bursts, 5u),
              burstSignal (c.sampleRate, seconds, bursts, 6u), automation, hash);
        EXPECT_EQ (golden::hex (hash.get()), golden::hex (c.fingerprint)) << c.sampleRate << " Hz";
    }
}

TEST (ProcessorAutomationGolden, AcrossASampleRateChange)
{
    // The host prepares again at another rate without releasing first; the
    // engine starts from silence at the new rate with the current values.
    LumaireVerbProcessor processor;
    golden::OutputHash hash;
    harness::setParameter (processor, "reverbType", 1.0f);
    processor.prepareToPlay (44100.0, 512);
    play (processor, 44100.0, 512, burstSignal (44100.0, 1.5, { { 0.0, 0.5 } }, 7u),
          burstSignal (44100.0, 1.5, { { 0.1, 0.6 } }, 8u),
          { { 0.7, "reverbSize", 40.0f }, { 1.0, "reverbType", 2.0f } }, hash);

    processor.prepareToPlay (96000.0, 480);
    play (processor, 96000.0, 480, burstSignal (96000.0, 1.5, { { 0.2, 0.7 } }, 9u),
          burstSignal (96000.0, 1.5, { { 0.2, 0.3 } }, 10u),
          { { 0.5, "reverbDecay", 95.0f }, { 0.9, "reverbType", 0.0f }, { 1.1, "width", 0.0f } }, hash);

    EXPECT_EQ (golden::hex (hash.get()), golden::hex (0x497f0699ff1123baull));
}
