// Whole seconds of the engine's output, for each reverb type at two rates and
// two block sizes, compared with fingerprints of the output. With settings
// that hold still, the fingerprints are those the engine gave before any of
// its loops were reworked for speed (or learned to crossfade a change): the
// engine is only ever allowed to become faster, never to give a different
// bit there. With parameters changing between blocks, they hold the
// crossfades from one setting to the next where they are.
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

// The changes are made while the signal plays, or (holding at the settings of
// a moment) all of those up to that moment before the first block.
constexpr double changesWhilePlaying = -1.0;

std::uint64_t renderFingerprint (int type, double sampleRate, int blockSize, double holdingAtSeconds = changesWhilePlaying)
{
    const ScopedFlushToZero flushToZero; // as the processor runs the engine
    auto dsp = harness::preparedEngine (sampleRate, { { LumaireVerbDSP::reverbType, (double) type } });
    auto signal = goldenSignal (sampleRate);
    const int length = (int) signal.left.size();

    size_t nextChange = 0;
    for (int start = 0; start < length; start += blockSize)
    {
        const auto due = [&] (const Change& change) {
            return holdingAtSeconds == changesWhilePlaying ? change.atSeconds * sampleRate <= start
                                                           : change.atSeconds <= holdingAtSeconds;
        };
        for (; nextChange < std::size (changes) && due (changes[nextChange]); ++nextChange)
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

TEST (EngineGolden, SettingsHeldStillKeepTheirBits)
{
    const struct { double holdingAt; int type; double sampleRate; std::uint64_t fingerprint; } cases[] = {
        { 1.30, 0, 44100.0, 0x3b8dcc70ce3ad06dull }, { 1.30, 0, 96000.0, 0x104c0d5a3caafd80ull },
        { 1.30, 1, 44100.0, 0x8f54b868aaa3d3ddull }, { 1.30, 1, 96000.0, 0x6fbb7535b2a6f657ull },
        { 1.30, 2, 44100.0, 0x4c98194d8753ad3aull }, { 1.30, 2, 96000.0, 0x4ba7ad50160069c7ull },
        { 3.00, 0, 44100.0, 0xbfb0d0e1d81a809eull }, { 3.00, 0, 96000.0, 0xab4aab0d361cba64ull },
        { 3.00, 1, 44100.0, 0x9216689fb0a460e0ull }, { 3.00, 1, 96000.0, 0x2355248c1cb6b40dull },
        { 3.00, 2, 44100.0, 0xd4c235a2db8a053eull }, { 3.00, 2, 96000.0, 0x555c11c2ffe6793eull },
    };
    for (const auto& c : cases)
        for (int blockSize : { 37, 512 })
            EXPECT_EQ (golden::hex (renderFingerprint (c.type, c.sampleRate, blockSize, c.holdingAt)), golden::hex (c.fingerprint))
                << "type " << c.type << " at " << c.sampleRate << " Hz in blocks of " << blockSize << ", held at "
                << c.holdingAt << " s";
}

TEST (EngineGolden, ChangesWhilePlayingKeepTheirBits)
{
    const struct { int type; double sampleRate; int blockSize; std::uint64_t fingerprint; } cases[] = {
        { 0, 44100.0, 37, 0xb4df7bae943c298full }, { 0, 44100.0, 512, 0xd31922977eab2bf3ull },
        { 0, 96000.0, 37, 0xd4d7ef431546f198ull }, { 0, 96000.0, 512, 0x7e076eec1929729aull },
        { 1, 44100.0, 37, 0xdfa5f852dc4bc5bcull }, { 1, 44100.0, 512, 0xe7902ad36aa99cdcull },
        { 1, 96000.0, 37, 0x53b0927d685ac076ull }, { 1, 96000.0, 512, 0x92daf283846ad4ebull },
        { 2, 44100.0, 37, 0x595085cdde0086daull }, { 2, 44100.0, 512, 0x8ae953eed8fd3727ull },
        { 2, 96000.0, 37, 0x5166ca4a3b9916bbull }, { 2, 96000.0, 512, 0xabf454c498c6c793ull },
    };
    for (const auto& c : cases)
        EXPECT_EQ (golden::hex (renderFingerprint (c.type, c.sampleRate, c.blockSize)), golden::hex (c.fingerprint))
            << "type " << c.type << " at " << c.sampleRate << " Hz in blocks of " << c.blockSize;
}
