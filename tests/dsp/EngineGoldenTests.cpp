// Whole seconds of the engine's output, for each reverb type at two rates and
// two block sizes, with parameters changing between blocks, compared with
// fingerprints of the output that the engine gave before any of its loops
// were reworked for speed. The engine is only ever allowed to become faster,
// never to give a different bit; these fingerprints are what holds it there.
//
// The signal runs through noise, an impulse, hot noise at full decay with one
// huge sample in it (which drives the Verbity2 loop and the plate tank to
// their guards), a tone burst and silences long enough for filter states to
// flush.

#include "EngineHarness.h"
#include "LumaireVerbDSP.h"
#include "OutputHash.h"
#include "ReferenceStages.h"
#include "ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
constexpr double seconds = 3.0;

struct Change
{
    double atSeconds;
    LumaireVerbDSP::SliderInput input;
    double value;
};

using S = LumaireVerbDSP::SliderInput;

// Applied, in this order, before the first block that starts at or after the time.
const Change changes[] = {
    { 0.20, S::reverbSize, 100.0 },   { 0.20, S::width, 150.0 },
    { 0.45, S::reverbDecay, 90.0 },   { 0.45, S::preDelay, 12.5 },     { 0.45, S::lowPass, 20.0 },
    { 0.70, S::reverbDampen, 80.0 },  { 0.70, S::width, -50.0 },       { 0.70, S::delayTime, 130.0 },
    { 0.95, S::reverbSize, 10.0 },    { 0.95, S::highPass, 300.0 },    { 0.95, S::chorusEQ, 0.0 },
    { 0.95, S::reverbMix, 100.0 },
    { 1.30, S::reverbDecay, 100.0 },  { 1.30, S::delayFeedback, 95.0 }, { 1.30, S::width, 0.0 },
    { 1.30, S::reverbDampen, 0.0 },
    { 1.60, S::reverbSize, 60.0 },    { 1.60, S::reverbDecay, 30.0 },  { 1.60, S::chorusLevel, 100.0 },
    { 1.60, S::chorusEQ, 100.0 },     { 1.60, S::lowPass, 1.0 },
    { 2.00, S::width, -100.0 },       { 2.00, S::reverbMix, 70.0 },    { 2.00, S::preDelay, 100.0 },
    { 2.00, S::delayTime, 1000.0 },
    { 2.50, S::reverbDecay, 65.0 },   { 2.50, S::reverbSize, 75.0 },   { 2.50, S::width, 100.0 },
};

harness::Stereo goldenSignal (double sampleRate)
{
    const int length = (int) (seconds * sampleRate);
    const auto at = [sampleRate] (double t) { return (size_t) std::lround (t * sampleRate); };
    const auto softL = reference::noise (length, 0.5f, 101u), softR = reference::noise (length, 0.5f, 202u);
    const auto hotL = reference::noise (length, 4.0f, 303u), hotR = reference::noise (length, 4.0f, 404u);

    harness::Stereo s { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    for (size_t n = 0; n < at (0.5); ++n)
    {
        s.left[n] = softL[n];
        s.right[n] = softR[n];
    }
    s.left[at (0.6)] = 1.0f;
    s.right[at (0.6)] = -1.0f;
    for (size_t n = at (1.2); n < at (1.8); ++n)
    {
        s.left[n] = hotL[n];
        s.right[n] = hotR[n];
    }
    s.left[at (1.5)] = 3.0e7f; // a broken sample that drives every loop to its guard
    for (size_t n = at (2.4); n < at (2.45); ++n)
    {
        const double phase = 2.0 * reference::pi * 440.0 * (double) n / sampleRate;
        s.left[n] = (float) (0.8 * std::sin (phase));
        s.right[n] = (float) (0.8 * std::cos (phase));
    }
    return s;
}

std::uint64_t renderFingerprint (int type, double sampleRate, int blockSize)
{
    const ScopedFlushToZero flushToZero; // as the processor runs the engine
    auto dsp = harness::preparedEngine (sampleRate, { { LumaireVerbDSP::reverbType, (double) type } });
    auto signal = goldenSignal (sampleRate);
    const int length = (int) signal.left.size();

    size_t nextChange = 0;
    for (int start = 0; start < length; start += blockSize)
    {
        for (; nextChange < std::size (changes) && changes[nextChange].atSeconds * sampleRate <= start; ++nextChange)
        {
            dsp->setSliderInput (changes[nextChange].input, changes[nextChange].value);
            dsp->slider();
        }
        float* channels[] = { signal.left.data() + start, signal.right.data() + start };
        dsp->processBlock (channels, 2, std::min (blockSize, length - start));
    }

    golden::OutputHash hash;
    for (size_t n = 0; n < signal.left.size(); ++n)
    {
        hash.add (signal.left[n]);
        hash.add (signal.right[n]);
    }
    return hash.get();
}
} // namespace

TEST (EngineGolden, WholeSecondsOfEveryReverbTypeKeepTheirBits)
{
    const struct { int type; double sampleRate; int blockSize; std::uint64_t fingerprint; } cases[] = {
        { 0, 44100.0, 37, 0xfafc77056a6719ebull }, { 0, 44100.0, 512, 0x3deb97cfdaf6f732ull },
        { 0, 96000.0, 37, 0x90d3e46acbd72e50ull }, { 0, 96000.0, 512, 0x2c4dc67eef52cf18ull },
        { 1, 44100.0, 37, 0xe1fe9358e6bf3941ull }, { 1, 44100.0, 512, 0x288662725b740edaull },
        { 1, 96000.0, 37, 0x40d74b675ad7b0d3ull }, { 1, 96000.0, 512, 0x831f1bbcd7a58e2cull },
        { 2, 44100.0, 37, 0x3f1df50f3146a72cull }, { 2, 44100.0, 512, 0x56da74e41daef12dull },
        { 2, 96000.0, 37, 0x561b1668c0c397b5ull }, { 2, 96000.0, 512, 0x824cd660ccf5d6ceull },
    };
    for (const auto& c : cases)
        EXPECT_EQ (golden::hex (renderFingerprint (c.type, c.sampleRate, c.blockSize)), golden::hex (c.fingerprint))
            << "type " << c.type << " at " << c.sampleRate << " Hz in blocks of " << c.blockSize;
}
