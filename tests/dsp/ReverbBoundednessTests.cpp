/*
 * Drives each reverb network on its own, then the whole engine, through full-scale or hotter noise
 * followed by silence at every size, decay and dampen corner, and checks that no output sample and
 * no cell of the network's memory becomes a non-number and that peaks stay under a bound. The
 * sweep template feeds one stereo sample at a time to a callback and folds the results into an
 * Extent. The network tests wrap each network's chunk process in the harness's single-sample call,
 * while the engine tests build a prepared engine from slider settings and run whole buffers. A
 * ScopedFlushToZero is created at the start of each test body, before any network or engine is
 * built.
 */
#include "BloomNetwork.h"
#include "DattorroNetwork.h"
#include "EngineHarness.h"
#include "LumaireVerbDSP.h"
#include "ReferenceReverbs.h"
#include "ReferenceStages.h"
#include "ReverbCorner.h"
#include "ReverbType.h"
#include "ScopedFlushToZero.h"
#include "Verbity2Network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

// A short sweep over the corners of size, decay and dampen at 44.1 and
// 192 kHz: hot noise (four full-scale units at the network, or full scale
// into the whole engine), then silence. Nothing may turn into a non-number,
// and each network keeps its own bound. The long version of this sweep is the
// reverb-sweep tool.

namespace
{
// Sizes, decays, dampens and the rate are cast to int, so the label only identifies the case and
// may truncate fractional values.
std::string describe (const char* what, const ReverbCorner& c, double sampleRate)
{
    return std::string (what) + " size " + std::to_string ((int) c.size) + " decay " + std::to_string ((int) c.decay)
           + " dampen " + std::to_string ((int) c.dampen) + " at " + std::to_string ((int) sampleRate);
}

struct Extent
{
    // Peak starts at zero, so an all-silent run reports 0. The finite flag latches false once any
    // sample is NaN or infinite.
    double peak = 0.0;
    bool finite = true;

    void add (double uL, double uR)
    {
        finite = finite && std::isfinite (uL) && std::isfinite (uR);
        peak = std::max ({ peak, std::abs (uL), std::abs (uR) });
    }
};

// An empty memory vector counts as finite.
bool allFinite (const std::vector<float>& memory)
{
    return std::all_of (memory.begin(), memory.end(), [] (float x) { return std::isfinite (x); });
}

// A NaN sample never raises the peak, because std::max keeps its first argument when the
// comparison with NaN is false. That is why every peak check is paired with a separate finiteness
// check.
float peakOf (const harness::Stereo& out)
{
    float peak = 0.0f;
    for (const auto* channel : { &out.left, &out.right })
        for (float x : *channel)
            peak = std::max (peak, std::abs (x));
    return peak;
}

// At 44.1 kHz this gives 13230 hot samples and 22050 in total. At 192 kHz it gives 57600 and
// 96000.
constexpr double hotSeconds = 0.3, quietSeconds = 0.2;
constexpr double hotAmplitude = 4.0;

// Runs process(xL, xR, uL, uR) over hot noise and then silence.
template <typename Process>
Extent sweep (double sampleRate, Process&& process)
{
    const int hot = (int) (hotSeconds * sampleRate), total = hot + (int) (quietSeconds * sampleRate);
    // Only the hot stretch is generated. The silent tail is supplied as 0.0 in the loop below. The
    // two seeds give the channels different noise.
    const auto left = reverbref::noise (hot, hotAmplitude, 31u), right = reverbref::noise (hot, hotAmplitude, 32u);
    Extent extent;
    for (int n = 0; n < total; ++n)
    {
        double uL, uR;
        process (n < hot ? left[(size_t) n] : 0.0, n < hot ? right[(size_t) n] : 0.0, uL, uR);
        extent.add (uL, uR);
    }
    return extent;
}
} // namespace

TEST (ReverbBoundedness, NetworksAtTheCorners)
{
    ScopedFlushToZero flushToZero;
    for (double sampleRate : { 44100.0, 192000.0 })
        for (const ReverbCorner& c : ReverbCorner::all())
        {
            // One cycle is sized per rate and shared by the Verbity2 and Bloom blocks; the
            // Dattorro network takes the sample rate in prepare instead.
            ReverbCycle cycle (ReverbCycle::lengthForRate (sampleRate));
            {
                // The test owns the network's memory and hands it over by pointer, so allFinite
                // can check the stored state even where a non-number never reaches the output.
                std::vector<float> memory (Verbity2Network::regionLength);
                Verbity2Network network;
                network.prepare (memory.data());
                network.updateCoefficients (c.size, c.decay, c.dampen);
                const Extent e = sweep (sampleRate, [&] (double xL, double xR, double& uL, double& uR) {
                    harness::processSample (xL, xR, uL, uR, [&] (StereoChunk& chunk, int n) { network.process (chunk, n, cycle); });
                });
                EXPECT_TRUE (e.finite && allFinite (memory)) << describe ("Verbity2", c, sampleRate);
                // Verbity2 gets only a loose bound of 1e4.
                EXPECT_LT (e.peak, 1e4) << describe ("Verbity2", c, sampleRate);
            }
            {
                std::vector<float> memory (BloomNetwork::regionLength);
                BloomNetwork network;
                network.prepare (memory.data());
                network.updateCoefficients (c.size, c.decay, c.dampen);
                const Extent e = sweep (sampleRate, [&] (double xL, double xR, double& uL, double& uR) {
                    harness::processSample (xL, xR, uL, uR, [&] (StereoChunk& chunk, int n) { network.process (chunk, n, cycle); });
                });
                EXPECT_TRUE (e.finite && allFinite (memory)) << describe ("Bloom", c, sampleRate);
                // The bound is pi/2 rounded to float, the largest result of an arc sine of a value
                // clamped to [-1, 1], as in the reference Bloom.
                EXPECT_LE (e.peak, (double) (float) (reverbref::pi / 2)) << describe ("Bloom", c, sampleRate);
            }
            {
                std::vector<float> memory (DattorroNetwork::regionLength);
                DattorroNetwork network;
                network.prepare (memory.data(), sampleRate);
                network.updateCoefficients (c.size, c.decay, c.dampen);
                const Extent e = sweep (sampleRate, [&] (double xL, double xR, double& uL, double& uR) {
                    harness::processSample (xL, xR, uL, uR, [&] (StereoChunk& chunk, int n) { network.process (chunk, n); });
                });
                EXPECT_TRUE (e.finite && allFinite (memory)) << describe ("Dattorro", c, sampleRate);
                // In the reference plate, the knee clamps every output to [-2, 2].
                EXPECT_LE (e.peak, 2.0) << describe ("Dattorro", c, sampleRate);
            }
        }
}

TEST (ReverbBoundedness, WholeEngineAtTheCorners)
{
    ScopedFlushToZero flushToZero;
    for (double sampleRate : { 44100.0, 192000.0 })
        for (int type = 0; type <= 2; ++type)
            for (const ReverbCorner& c : ReverbCorner::all())
            {
                // Delay feedback at 95 and reverb mix at 100 make the echo loop and the wet path
                // carry as much signal as possible.
                auto dsp = harness::preparedEngine (sampleRate, { { LumaireVerbDSP::reverbType, (double) type },
                                                                  { LumaireVerbDSP::reverbSize, c.size },
                                                                  { LumaireVerbDSP::reverbDecay, c.decay },
                                                                  { LumaireVerbDSP::reverbDampen, c.dampen },
                                                                  { LumaireVerbDSP::delayFeedback, 95.0 },
                                                                  { LumaireVerbDSP::reverbMix, 100.0 } });
                const int hot = (int) (hotSeconds * sampleRate), total = hot + (int) (quietSeconds * sampleRate);
                harness::Stereo signal;
                // Noise is drawn for the full length, and every sample from index hot onward is
                // replaced with zero. The growing vector's size serves as the index.
                for (double x : reverbref::noise (total, 1.0, 41u))
                    signal.left.push_back (signal.left.size() < (size_t) hot ? (float) x : 0.0f);
                for (double x : reverbref::noise (total, 1.0, 42u))
                    signal.right.push_back (signal.right.size() < (size_t) hot ? (float) x : 0.0f);
                const auto out = harness::run (*dsp, signal);

                const std::string what = describe (reverbTypeNames[(size_t) type], c, sampleRate);
                EXPECT_TRUE (allFinite (out.left) && allFinite (out.right) && allFinite (dsp->getMemory())) << what;
                EXPECT_LT (peakOf (out), 1e4f) << what;
            }
}

// Hosts may run the plug-in at any rate. Full-scale noise at the rates a
// conformance tester tries (the usual ones and fractional ones down to 1 kHz,
// where the input stage's upper centres and the echo filters' 6 kHz lie
// beyond the Nyquist frequency), at the defaults of each type and with the
// echo loop and the low-pass wide open, for 2^15 samples: long enough at the
// low rates for the echoes to go round the loop a few hundred times.
TEST (ReverbBoundedness, WholeEngineAtAwkwardSampleRates)
{
    // The last rates are fractional values and 1 kHz, taken from the comment above the test.
    constexpr double rates[] = { 8000.0,     22050.0,   44100.0,   48000.0,  88200.0,   96000.0,  192000.0,
                                 384000.0,   768000.0,  1234.5678, 12345.678, 45678.901, 123456.78, 1000.0 };
    const struct
    {
        const char* name;
        std::initializer_list<std::pair<int, double>> settings;
    } settingsCases[] = {
        { "defaults", {} },
        { "wide open",
          { { LumaireVerbDSP::delayFeedback, 95.0 }, { LumaireVerbDSP::delayTime, 100.0 }, { LumaireVerbDSP::delayMix, 100.0 },
            { LumaireVerbDSP::lowPass, 20.0 }, { LumaireVerbDSP::reverbMix, 100.0 } } },
    };
    // 32768 samples, which is about 32.8 seconds at 1 kHz.
    constexpr int length = 1 << 15;
    constexpr float peakBound = 32.0f;

    ScopedFlushToZero flushToZero;
    // One noise buffer is reused for every case, so results differ only by rate, type and
    // settings.
    const harness::Stereo noise { reference::noise (length, 1.0f, 61u), reference::noise (length, 1.0f, 62u) };
    for (double sampleRate : rates)
        for (int type = 0; type <= 2; ++type)
            for (const auto& settings : settingsCases)
            {
                auto dsp = harness::preparedEngine (sampleRate, settings.settings);
                // The type is set through the slider input after the engine is prepared, and
                // slider() is called before the run.
                dsp->setSliderInput (LumaireVerbDSP::reverbType, (double) type);
                dsp->slider();
                const auto out = harness::run (*dsp, noise);

                const std::string what = std::string (settings.name) + ", type " + std::to_string (type) + " at "
                                         + std::to_string (sampleRate) + " Hz";
                // ASSERT ends the test at the first non-finite case instead of checking peaks on
                // output that holds non-numbers.
                ASSERT_TRUE (allFinite (out.left) && allFinite (out.right) && allFinite (dsp->getMemory())) << what;
                EXPECT_LT (peakOf (out), peakBound) << what;
            }
}
