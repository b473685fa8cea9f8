/*
 * Checks the Chorus stage both on its own, through ChorusBench, and inside the prepared engine.
 * The bench carves four equal delay lines out of one buffer filled with 1.0 and runs one sample at
 * a time through harness::processSample. The tests cover level 0 still running the state, the tilt
 * EQ against one-pole low-passes, the opposite-phase voice delays, line length per sample rate,
 * the LFO phase range, and a sample-exact golden run against reference::ChorusRef.
 */
#include "Chorus.h"
#include "EngineHarness.h"
#include "ReferenceStages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ChorusBench
{
    std::vector<float> lines;
    Chorus chorus;

    ChorusBench (double sr, double level, double eqPercent)
    {
        // Each line holds ceil(12 ms) of samples; at 44100 Hz that is ceil(529.2) = 530.
        const double n = std::ceil (0.012 * sr);
        lines.assign ((size_t) (4 * n), 1.0f); // dirty, prepare must clear
        float* base = lines.data();
        // The four line pointers are n apart, so the lines neither overlap nor leave gaps.
        chorus.prepare (base, base + (size_t) n, base + (size_t) (2 * n), base + (size_t) (3 * n), n, sr);
        chorus.setParameters (level, eqPercent);
    }

    void process (double xL, double xR, double& cL, double& cR)
    {
        harness::processSample (xL, xR, cL, cR, [this] (StereoChunk& c, int n) { chorus.process (c, n); });
    }
};
} // namespace

TEST (Chorus, LevelZeroGivesTheInputExactlyWhileTheStateRuns)
{
    ChorusBench silent (44100.0, 0.0, 30.0), audible (44100.0, 100.0, 30.0);
    const auto x = reference::noise (1000, 1.0f);
    // Consecutive noise samples feed left and right, so 1000 samples give 500 stereo steps.
    for (size_t i = 0; i + 1 < x.size(); i += 2)
    {
        double cL, cR, unusedL, unusedR;
        silent.process (x[i], x[i + 1], cL, cR);
        audible.process (x[i], x[i + 1], unusedL, unusedR);
        ASSERT_EQ (cL, (double) x[i]);
        ASSERT_EQ (cR, (double) x[i + 1]);
    }

    // Turned up, it sounds exactly like the chorus that was audible all along.
    silent.chorus.setParameters (100.0, 30.0);
    for (size_t i = 0; i + 1 < x.size(); i += 2)
    {
        double aL, aR, bL, bR;
        silent.process (x[i + 1], x[i], aL, aR);
        audible.process (x[i + 1], x[i], bL, bR);
        ASSERT_EQ (aL, bL);
        ASSERT_EQ (aR, bR);
    }
}

TEST (Chorus, TiltLeansBetweenTheDryLowsAndTheWetHighs)
{
    const double sr = 44100.0;
    ChorusBench centre (sr, 100.0, 50.0), lo (sr, 100.0, 0.0), hi (sr, 100.0, 100.0);
    const auto x = reference::noise (2000, 0.5f);
    const double a = reference::onePole (400.0, sr), b = reference::onePole (3000.0, sr);
    double low = 0.0, high = 0.0; // 400 Hz low-pass of the input, 3 kHz low-pass of the chorus signal

    for (float xi : x)
    {
        double y, w0, w100, unused;
        centre.process (xi, 0.0, y, unused); // t = 0: the de-emphasised voice sum itself
        lo.process (xi, 0.0, w0, unused);
        hi.process (xi, 0.0, w100, unused);

        // One-pole low-pass with coefficient a. high is updated only after previousHigh is saved,
        // so the expectations use the chorus low-pass from one sample earlier.
        low = low * a + xi * (1.0 - a);
        const double previousHigh = high;
        high = y * (1.0 - b) + high * b;

        ASSERT_NEAR (w0, low + previousHigh, 1e-12);
        // Together the two ends give w0 + w100 = 2y, so eq 0 and eq 100 mirror each other about
        // the centre setting.
        ASSERT_NEAR (w100, 2.0 * y - previousHigh - low, 1e-12);
    }
}

TEST (Chorus, VoicesSweepInOppositePhase)
{
    // The voices read at sin(phi) and sin(pi + phi): when voice A reaches
    // 9.5 ms back, voice B reaches 5.5 ms.
    const double sr = 44100.0;
    const struct { double phase, expectedA, expectedB; } cases[] = {
        { reference::pi / 2.0, 418.95, 242.55 },
        { 3.0 * reference::pi / 2.0, 242.55, 418.95 },
        { 0.0, 330.75, 330.75 }, // both at the centre, 7.5 ms
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (Chorus::voiceDelay (std::sin (c.phase), sr), c.expectedA, 1e-9) << c.phase;
        EXPECT_NEAR (Chorus::voiceDelay (std::sin (reference::pi + c.phase), sr), c.expectedB, 1e-9) << c.phase;
    }
}

TEST (Chorus, LineLengthAndDelaySpanFollowTheRate)
{
    // Each expected length is ceil(0.012 x sr), the same length ChorusBench gives each line: 530,
    // 576 and 1152.
    const struct { double sr, lineLength; } cases[] = { { 44100.0, 530.0 }, { 48000.0, 576.0 }, { 96000.0, 1152.0 } };
    for (const auto& c : cases)
    {
        auto dsp = harness::preparedEngine (c.sr);
        EXPECT_EQ (dsp->getChorus().lineLength(), c.lineLength) << c.sr;
        EXPECT_EQ (dsp->getLayout().chorusLineLength, c.lineLength) << c.sr;
        EXPECT_LT (0.0095 * c.sr, c.lineLength) << "the longest delay fits the line";
    }
}

TEST (Chorus, PhaseStaysWithinOneTurn)
{
    SineLfo lfo;
    lfo.prepare (Chorus::rateHz, 8000.0);
    double previous = 0.0;
    int turns = 0;
    for (int i = 0; i < 30000; ++i) // more than one turn at 0.35 Hz
    {
        const double phase = lfo.advance();
        ASSERT_GE (phase, 0.0);
        ASSERT_LE (phase, 2.0 * reference::pi);
        // A wrap shows as a phase smaller than the one before. At 0.35 Hz and 8000 Hz one turn
        // takes about 22857 calls, so exactly one wrap fits in 30000.
        turns += phase < previous ? 1 : 0;
        previous = phase;
    }
    EXPECT_EQ (turns, 1);
}

// With delay mix and reverb mix at 0 the engine's output is the chorus output.
TEST (Chorus, GoldenThroughTheEngine)
{
    const struct { double sr, level, eq; int samples; } cases[] = {
        { 44100.0, 100.0, 50.0, 700 },
        { 48000.0, 45.0, 0.0, 700 },
        { 8000.0, 100.0, 100.0, 300 },
        { 96000.0, 70.0, 23.0, 1200 },
    };
    for (const auto& c : cases)
    {
        auto dsp = harness::preparedEngine (c.sr, { { LumaireVerbDSP::chorusLevel, c.level },
                                                    { LumaireVerbDSP::chorusEQ, c.eq },
                                                    { LumaireVerbDSP::delayMix, 0.0 },
                                                    { LumaireVerbDSP::reverbMix, 0.0 } });
        const harness::Stereo in { reference::noise (c.samples, 0.5f, 1), reference::noise (c.samples, 0.5f, 2) };
        // The engine runs in blocks of 128, while the reference runs sample by sample through the
        // input conditioner and then the chorus; the comparison is exact in float.
        const auto out = harness::run (*dsp, in, 128);

        reference::Conditioner conditioner (c.sr);
        reference::ChorusRef chorus (c.sr, c.level, c.eq);
        for (size_t i = 0; i < in.left.size(); ++i)
        {
            double xL, xR, cL, cR;
            conditioner.run (in.left[i], in.right[i], xL, xR);
            chorus.run (xL, xR, cL, cR);
            ASSERT_EQ (out.left[i], (float) cL) << c.sr << " Hz, sample " << i;
            ASSERT_EQ (out.right[i], (float) cR) << c.sr << " Hz, sample " << i;
        }
    }
}
