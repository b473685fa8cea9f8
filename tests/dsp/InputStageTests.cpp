/*
 * Tests the input conditioning stage, whose filters have separate left and right centre
 * frequencies. The coefficient checks evaluate each filter's transfer function directly, compare
 * one filter bit for bit with the reference peaking formulas, and check where the poles lie at low
 * rates. The last test runs a whole engine with chorus, delay and reverb muted and expects its
 * output to equal the reference conditioner sample for sample.
 */
#include "EngineHarness.h"
#include "InputStage.h"
#include "ReferenceStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <iterator>
#include <utility>

namespace
{
// Evaluates H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) on the unit circle at w
// radians per sample. z1 is z^-1 = e^(-jw), so w = 0 gives the DC gain (b0 + b1 + b2) / (1 + a1 +
// a2).
std::complex<double> response (const StereoPeakingFilter::Coefficients& f, double w)
{
    const std::complex<double> z1 = std::polar (1.0, -w);
    return (f.b0 + f.b1 * z1 + f.b2 * z1 * z1) / (1.0 + f.a1 * z1 + f.a2 * z1 * z1);
}
} // namespace

TEST (InputStage, EveryFilterCutsSixDecibelsAtItsCentreAndPassesDc)
{
    // The expected magnitude at the centre is gainFactor squared, and the 1e-12 tolerance leaves
    // room for rounding only.
    const double centreGain = StereoPeakingFilter::gainFactor * StereoPeakingFilter::gainFactor; // -6 dB
    for (double sr : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        InputStage stage;
        stage.prepare (sr);
        for (size_t i = 0; i < 3; ++i)
        {
            const struct { StereoPeakingFilter::Coefficients filter; double centre; } cases[] = {
                { stage.filter (i).leftCoefficients(), InputStage::leftCentresHz[i] },
                { stage.filter (i).rightCoefficients(), InputStage::rightCentresHz[i] },
            };
            for (const auto& c : cases)
            {
                const double w = 2.0 * reference::pi * c.centre / sr;
                EXPECT_NEAR (std::abs (response (c.filter, w)), centreGain, 1e-12) << sr << " Hz, " << c.centre;
                EXPECT_NEAR (std::abs (response (c.filter, 0.0)), 1.0, 1e-9) << sr << " Hz, " << c.centre;
                // In the standard peaking form both b1 and a1 equal -2 cos(w0) / a0, so exact
                // equality is expected here.
                EXPECT_EQ (c.filter.b1, c.filter.a1);
            }
        }
    }
}

TEST (InputStage, CoefficientsFollowThePeakingFormulas)
{
    for (double sr : { 44100.0, 96000.0 })
    {
        InputStage stage;
        stage.prepare (sr);
        // Left filter 2 is compared with a reference peaking filter at 1920 Hz. EXPECT_EQ on each
        // coefficient demands bit-identical arithmetic, not just close values.
        const reference::Peaking expected (1920.0, sr);
        const auto actual = stage.filter (2).leftCoefficients();
        EXPECT_EQ (actual.b0, expected.b0);
        EXPECT_EQ (actual.b1, expected.b1);
        EXPECT_EQ (actual.b2, expected.b2);
        EXPECT_EQ (actual.a1, expected.a1);
        EXPECT_EQ (actual.a2, expected.a2);
    }
}

// At low rates the upper centres lie at or beyond the Nyquist frequency,
// where the peaking formulas put the poles outside the unit circle: such a
// filter passes the signal unchanged, and every other one keeps its poles
// inside (the stability triangle |a2| < 1, |a1| < 1 + a2).
TEST (InputStage, EveryFilterIsStableAtAnyRate)
{
    // The rates include values below and near common ones, and one that is not a whole number, so
    // centres land on either side of sr / 2 and both branches below are reached.
    for (double sr : { 1000.0, 1234.5678, 2000.0, 7679.0, 7680.0, 8000.0 })
    {
        InputStage stage;
        stage.prepare (sr);
        for (size_t i = 0; i < 3; ++i)
            for (const auto& [filter, centre] : { std::pair { stage.filter (i).leftCoefficients(), InputStage::leftCentresHz[i] },
                                                  std::pair { stage.filter (i).rightCoefficients(), InputStage::rightCentresHz[i] } })
            {
                // A centre exactly at Nyquist also counts as out of range (>=), so the filter must
                // hold the identity coefficients: b0 = 1 and all the others 0.
                if (centre >= sr / 2.0)
                {
                    const double passThrough[] = { 1.0, 0.0, 0.0, 0.0, 0.0 };
                    const double actual[] = { filter.b0, filter.b1, filter.b2, filter.a1, filter.a2 };
                    EXPECT_TRUE (std::equal (std::begin (actual), std::end (actual), std::begin (passThrough)))
                        << centre << " Hz at " << sr;
                }
                else
                {
                    // For example, a2 = 0.5 allows |a1| < 1.5. Both inequalities together keep
                    // both poles strictly inside the unit circle.
                    EXPECT_LT (std::abs (filter.a2), 1.0) << centre << " Hz at " << sr;
                    EXPECT_LT (std::abs (filter.a1), 1.0 + filter.a2) << centre << " Hz at " << sr;
                }
            }
    }
}

// With chorus level, delay mix and reverb mix at 0 the engine's output is the
// conditioned input itself.
TEST (InputStage, GoldenThroughTheEngine)
{
    for (double sr : { 44100.0, 48000.0, 22050.0 })
    {
        auto dsp = harness::preparedEngine (sr, { { LumaireVerbDSP::chorusLevel, 0.0 },
                                                  { LumaireVerbDSP::delayMix, 0.0 },
                                                  { LumaireVerbDSP::reverbMix, 0.0 } });
        harness::Stereo in { std::vector<float> (64, 0.0f), std::vector<float> (64, 0.0f) };
        in.left[0] = 1.0f;
        in.right[0] = -0.5f;
        in.left[5] = 0.25f;
        in.right[9] = 0.75f;
        // Blocks of 16 over 64 samples make four calls, so the filter state has to carry across
        // block boundaries for the comparison to hold.
        const auto out = harness::run (*dsp, in, 16);

        // The reference runs in double and is rounded to float only at the comparison. ASSERT_EQ
        // allows no tolerance, and the first mismatch stops the check for that rate.
        reference::Conditioner conditioner (sr);
        for (size_t i = 0; i < 64; ++i)
        {
            double xL, xR;
            conditioner.run (in.left[i], in.right[i], xL, xR);
            ASSERT_EQ (out.left[i], (float) xL) << sr << " Hz, sample " << i;
            ASSERT_EQ (out.right[i], (float) xR) << sr << " Hz, sample " << i;
        }
    }
}
