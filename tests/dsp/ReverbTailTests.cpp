/*
 * Tests LumaireVerbDSP::tailSeconds, the figure for how long output lasts after input stops. It is
 * checked against an engine run on an impulse and against fixed rules. The figure must be whole
 * seconds, and infinite only where a heard network does not decay. It must grow with decay and
 * size, and never be NaN for any slider input or sample rate.
 */
#include "EngineHarness.h"
#include "LumaireVerbDSP.h"
#include "ReverbTail.h"
#include "ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using S = LumaireVerbDSP::SliderInput;

// Starts from builtInDefaults and overrides the listed slider inputs; these are numbered from 1,
// hence the - 1 when indexing.
std::array<double, LumaireVerbDSP::numSliderInputs> inputsWith (std::initializer_list<std::pair<int, double>> settings)
{
    auto inputs = LumaireVerbDSP::builtInDefaults;
    for (const auto& [number, value] : settings)
        inputs[(size_t) number - 1] = value;
    return inputs;
}

struct Case
{
    double sampleRate;
    std::initializer_list<std::pair<int, double>> settings;
};
} // namespace

// Whatever the settings, once the reported tail has passed after an impulse
// the output stays 90 dB below the response's peak.
TEST (ReverbTail, CoversTheDecayOfAnImpulse)
{
    // Covers the defaults of each type and mixed settings at 48 and 96 kHz. The last case is a
    // one-second delay with 95 % feedback, which rings longer than a plate at zero decay.
    const Case cases[] = {
        { 44100.0, { { S::reverbType, 0.0 } } }, // the defaults of each type
        { 44100.0, { { S::reverbType, 1.0 } } },
        { 44100.0, { { S::reverbType, 2.0 } } },
        { 48000.0, { { S::reverbType, 0.0 }, { S::reverbSize, 33.0 }, { S::reverbDecay, 47.0 }, { S::reverbDampen, 61.0 } } },
        { 96000.0, { { S::reverbType, 1.0 }, { S::reverbSize, 37.0 }, { S::reverbDecay, 30.0 }, { S::reverbDampen, 10.0 } } },
        { 96000.0, { { S::reverbType, 2.0 }, { S::reverbSize, 55.0 }, { S::reverbDecay, 73.0 }, { S::reverbDampen, 40.0 } } },
        { 44100.0, { { S::reverbType, 2.0 }, { S::reverbDecay, 0.0 }, { S::delayFeedback, 95.0 },
                     { S::delayTime, 100.0 }, { S::delayMix, 100.0 } } }, // echoes outlast the plate
    };

    // Flush-to-zero turns denormals in the fading tail into zeros for the whole loop.
    const ScopedFlushToZero flushToZero;
    for (const auto& c : cases)
    {
        auto inputs = inputsWith (c.settings);
        // Mix is forced to 100 % both for the figure and for the run, so the reverb is fully
        // heard.
        inputs[S::reverbMix - 1] = 100.0;
        const double tail = LumaireVerbDSP::tailSeconds (inputs, c.sampleRate);
        ASSERT_TRUE (std::isfinite (tail));
        EXPECT_EQ (tail, std::ceil (tail)) << "whole seconds";

        auto dsp = harness::preparedEngine (c.sampleRate);
        for (int number = 1; number <= LumaireVerbDSP::numSliderInputs; ++number)
            dsp->setSliderInput (number, inputs[(size_t) number - 1]);
        dsp->slider();
        // One second of silence after the sliders are set, so the impulse meets an engine that has
        // already run with the new settings.
        harness::run (*dsp, { std::vector<float> ((size_t) c.sampleRate), std::vector<float> ((size_t) c.sampleRate) });

        const auto tailSamples = (size_t) (tail * c.sampleRate);
        // The input lasts the tail plus three seconds, leaving three seconds past the tail in
        // which to measure what remains.
        harness::Stereo impulse { std::vector<float> (tailSamples + (size_t) (3.0 * c.sampleRate)), {} };
        impulse.left[0] = 1.0f;
        impulse.right = impulse.left;
        const auto out = harness::run (*dsp, impulse, 4096);

        double peak = 0.0, after = 0.0;
        for (size_t n = 0; n < out.left.size(); ++n)
        {
            const double level = std::max (std::abs (out.left[n]), std::abs (out.right[n]));
            (n < tailSamples ? peak : after) = std::max (n < tailSamples ? peak : after, level);
        }
        EXPECT_GT (peak, 1.0e-4) << "an impulse is heard at all";
        // -90 dB is a factor of about 3.16e-5 of the peak.
        EXPECT_LE (after, peak * std::pow (10.0, -90.0 / 20.0)) << "tail " << tail << " s at " << c.sampleRate << " Hz";
    }
}

TEST (ReverbTail, EndlessWhereTheNetworkDoesNotDecay)
{
    // At decay 100 Bloom is endless only while it is mixed in, and at 99 it decays. The plate is
    // endless at 90 but not at 70, and type 0 stays finite even at full decay and size.
    const struct { std::initializer_list<std::pair<int, double>> settings; bool endless; } cases[] = {
        { { { S::reverbType, 1.0 }, { S::reverbDecay, 100.0 } }, true },                        // Bloom's gain of 1
        { { { S::reverbType, 2.0 }, { S::reverbDecay, 90.0 } }, true },                         // the plate's tank grows
        { { { S::reverbType, 1.0 }, { S::reverbDecay, 100.0 }, { S::reverbMix, 0.0 } }, false }, // but is not heard
        { { { S::reverbType, 1.0 }, { S::reverbDecay, 99.0 } }, false },
        { { { S::reverbType, 0.0 }, { S::reverbDecay, 100.0 }, { S::reverbSize, 100.0 } }, false },
        { { { S::reverbType, 2.0 }, { S::reverbDecay, 70.0 } }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (std::isinf (LumaireVerbDSP::tailSeconds (inputsWith (c.settings), 48000.0)), c.endless);
}

TEST (ReverbTail, GrowsWithDecayAndSize)
{
    for (double type : { 0.0, 1.0, 2.0 })
    {
        // previous starts at 0, so the first decay only needs a figure that is not negative.
        double previous = 0.0;
        for (double decay : { 0.0, 15.0, 30.0, 45.0, 60.0, 70.0 })
        {
            const double tail = LumaireVerbDSP::tailSeconds (inputsWith ({ { S::reverbType, type }, { S::reverbDecay, decay } }),
                                                             44100.0);
            EXPECT_GE (tail, previous) << type << " decay " << decay;
            previous = tail;
        }
        EXPECT_GE (LumaireVerbDSP::tailSeconds (inputsWith ({ { S::reverbType, type }, { S::reverbSize, 100.0 } }), 44100.0),
                   LumaireVerbDSP::tailSeconds (inputsWith ({ { S::reverbType, type }, { S::reverbSize, 10.0 } }), 44100.0));
    }
}

// Hosts turn the figure into samples: it is a whole number of seconds or
// endless, never something that is not a number, whatever the settings hold.
TEST (ReverbTail, AlwaysAWholeNumberOfSecondsOrEndless)
{
    // Each slider input is set in turn to NaN, a huge negative value, a huge positive value and
    // infinity, for every type. The result must be infinite or a whole number of seconds, at least
    // 1.
    for (int number = 1; number <= LumaireVerbDSP::numSliderInputs; ++number)
        for (double value : { std::nan (""), -1.0e9, 1.0e9, std::numeric_limits<double>::infinity() })
            for (double type : { 0.0, 1.0, 2.0 })
            {
                auto inputs = inputsWith ({ { S::reverbType, type } });
                inputs[(size_t) number - 1] = value;
                const double tail = LumaireVerbDSP::tailSeconds (inputs, 44100.0);
                EXPECT_TRUE (std::isinf (tail) || (tail >= 1.0 && tail == std::ceil (tail)))
                    << "slider input " << number << " at " << value << ": " << tail;
            }
    // A NaN sample rate with default settings must still give a finite figure.
    EXPECT_TRUE (std::isfinite (LumaireVerbDSP::tailSeconds (inputsWith ({}), std::nan (""))));
}
