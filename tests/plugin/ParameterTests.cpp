/*
 * Checks the plug-in's fourteen parameters and the push that copies their values into the engine.
 * The layout tests compare each parameter, in host order, with an expected table and convert
 * values to text and back through the framework's ranges. The push tests use a fixture that keeps
 * live atomics, the pointers the push reads and the last pushed values, with a recording engine in
 * place of the real one. The last test checks that preparing the processor leaves the engine
 * holding the tree's current values.
 */
#include "LumaireVerbProcessor.h"
#include "ParameterPush.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ParameterLayout, MatchesTheTableInHostOrder)
{
    // Each row gives the id, display name, range, step, default, label and the default shown as
    // text; row order is the host order.
    const struct { const char* id; const char* name; float min, max, step, def; const char* label; const char* defaultText; } expected[] = {
        { "chorusLevel", "Chorus Level (%)", 0, 100, 1, 45, "%", "45" },
        { "chorusEQ", "Chorus EQ (LO-HI)", 0, 100, 1, 50, "%", "50" },
        { "delayMix", "Delay Mix (%)", 0, 100, 1, 30, "%", "30" },
        { "delayTime", "Delay Time (ms)", 100, 1000, 1, 375, " ms", "375" },
        { "delayFeedback", "Delay Feedback (%)", 0, 95, 1, 26, "%", "26" },
        { "reverbType", "Reverb Type", 0, 2, 1, 0, "", "Verbity2" },
        { "reverbSize", "Reverb Size (%)", 0, 100, 1, 75, "%", "75" },
        { "reverbDecay", "Reverb Decay (%)", 0, 100, 1, 65, "%", "65" },
        { "reverbDampen", "Reverb Dampen (%)", 0, 100, 1, 25, "%", "25" },
        { "preDelay", "Pre-Delay (ms)", 0, 100, 0.1f, 0, " ms", "0.0" },
        { "highPass", "High-Pass (Hz)", 50, 300, 5, 140, " Hz", "140" },
        { "lowPass", "Low-Pass (kHz)", 1, 20, 0.1f, 10, " kHz", "10.0" },
        { "width", "Width (%)", -150, 150, 1, 100, "%", "100" },
        { "reverbMix", "Reverb Mix (%)", 0, 100, 1, 50, "%", "50" },
    };

    LumaireVerbProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 14);

    for (int i = 0; i < 14; ++i)
    {
        const auto& e = expected[i];
        // A null cast fails the test here, before SCOPED_TRACE and the field checks, so nothing
        // below touches a null pointer.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (parameter->getParameterID(), e.id);
        EXPECT_EQ (parameter->getVersionHint(), 0);
        EXPECT_EQ (parameter->getName (100), e.name);
        EXPECT_EQ (parameter->getLabel(), e.label);
        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, e.min);
        EXPECT_EQ (range.end, e.max);
        EXPECT_EQ (range.interval, e.step);
        EXPECT_EQ (range.skew, 1.0f);
        // Exact comparison: the raw default must equal the table default with no rounding.
        EXPECT_EQ (processor.parameters.getRawParameterValue (e.id)->load(), e.def);
        EXPECT_EQ (parameter->getCurrentValueAsText(), e.defaultText);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST (ParameterLayout, ConvertsValuesAndTextTheFrameworkWay)
{
    LumaireVerbProcessor processor;
    const struct { const char* id; float value; const char* text; } cases[] = {
        { "width", -150.0f, "-150" }, { "preDelay", 10.6f, "10.6" }, { "lowPass", 8.3f, "8.3" },
        { "highPass", 55.0f, "55" }, { "reverbType", 2.0f, "Dattorro" }, { "reverbType", 1.0f, "Bloom" },
    };
    for (const auto& c : cases)
    {
        auto* parameter = processor.parameters.getParameter (c.id);
        // The text comes from the normalised value, as a host would ask for it; for example
        // reverbType 2 maps to 1.0 and reads "Dattorro".
        const auto normalised = processor.parameters.getParameterRange (c.id).convertTo0to1 (c.value);
        EXPECT_EQ (parameter->getText (normalised, 100), c.text) << c.id;
        // The round trip from text back to a plain value only has to land within 1e-4, since the
        // normalising steps may not give the exact float back.
        EXPECT_NEAR (processor.parameters.getParameterRange (c.id).convertFrom0to1 (parameter->getValueForText (c.text)), c.value, 1e-4f) << c.id;
    }
}

namespace
{
// Records every write and recompute the push makes.
struct RecordingEngine
{
    std::array<double, 14> inputs {};
    std::vector<std::string> events;

    void setSliderInput (int number, double value)
    {
        // Slider numbers start at 1, so slider n is stored at inputs[n - 1].
        inputs[(size_t) number - 1] = value;
        events.push_back ("set " + std::to_string (number));
    }
    void slider() { events.push_back ("slider"); }
};

struct PushFixture : testing::Test
{
    std::array<std::atomic<float>, 14> live {};
    std::array<std::atomic<float>*, 14> pointers {};
    // Holds the values the last push wrote; a changed-only push compares against this array.
    std::array<float, 14> lastPushed {};
    RecordingEngine engine;

    PushFixture()
    {
        for (size_t i = 0; i < 14; ++i)
        {
            live[i] = parameterTable[i].defaultValue;
            pointers[i] = &live[i];
        }
        // A full push first makes lastPushed match the live values, then the log is cleared, so
        // each test starts with nothing pending.
        pushParameters (pointers, lastPushed, engine, PushKind::full);
        engine.events.clear();
    }

    void set (const char* id, float value)
    {
        // An unknown id matches no row and leaves every value unchanged.
        for (size_t i = 0; i < 14; ++i)
            if (std::string (parameterTable[i].id) == id)
                live[i] = value;
    }
};
} // namespace

TEST_F (PushFixture, NothingChangedMeansNoRecompute)
{
    pushParameters (pointers, lastPushed, engine, PushKind::changedOnly);
    EXPECT_TRUE (engine.events.empty());
}

TEST_F (PushFixture, ChangedValuesArePushedInPushOrderEachWithItsOwnRecompute)
{
    set ("width", 0.0f);
    set ("delayMix", 12.0f);
    set ("chorusEQ", 70.0f);
    pushParameters (pointers, lastPushed, engine, PushKind::changedOnly);
    // The values were set as width, delayMix, chorusEQ, but they arrive in table order: chorusEQ
    // (slider 5), delayMix (2), width (13). Each write is followed by its own recompute.
    EXPECT_EQ (engine.events, (std::vector<std::string> { "set 5", "slider", "set 2", "slider", "set 13", "slider" }));
    // Slider 5 is stored at index 4.
    EXPECT_EQ (engine.inputs[4], 70.0);
    EXPECT_EQ (engine.inputs[1], 12.0);
    EXPECT_EQ (engine.inputs[12], 0.0);
}

TEST_F (PushFixture, ComparesBitPatternsNotNumbers)
{
    set ("preDelay", -0.0f); // default 0.0: equal as numbers, different as bits
    pushParameters (pointers, lastPushed, engine, PushKind::changedOnly);
    EXPECT_EQ (engine.events, (std::vector<std::string> { "set 10", "slider" }));
    // The sign bit reaching the engine shows that the pushed value is -0.0 itself, not a copy
    // normalised to 0.0.
    EXPECT_TRUE (std::signbit (engine.inputs[9]));

    engine.events.clear();
    set ("width", std::numeric_limits<float>::quiet_NaN());
    pushParameters (pointers, lastPushed, engine, PushKind::changedOnly);
    // The second push finds the NaN bits already in lastPushed, so it writes nothing, although NaN
    // never equals itself as a number.
    pushParameters (pointers, lastPushed, engine, PushKind::changedOnly);
    EXPECT_EQ (engine.events, (std::vector<std::string> { "set 13", "slider" })) << "the same NaN pattern counts as unchanged";
}

TEST_F (PushFixture, FullPushWritesEverythingWhateverWasPushedBefore)
{
    pushParameters (pointers, lastPushed, engine, PushKind::full);
    // A full push gives one write and one recompute for each of the fourteen parameters, even when
    // nothing has changed.
    ASSERT_EQ (engine.events.size(), 28u);
    for (size_t i = 0; i < 14; ++i)
    {
        EXPECT_EQ (engine.events[2 * i], "set " + std::to_string (parameterTable[i].sliderInput));
        EXPECT_EQ (engine.events[2 * i + 1], "slider");
    }
}

TEST (ParameterPush, PreparationEndsWithTheCurrentValuesInTheEngine)
{
    LumaireVerbProcessor processor;
    const auto set = [&] (const char* id, float value) { harness::setParameter (processor, id, value); };

    // A restored reverbMix of 0 must not be replaced by the engine's built-in 50.
    set ("reverbMix", 0.0f);
    set ("reverbType", 2.0f);
    processor.prepareToPlay (48000.0, 256);
    // Slider 14 takes reverbMix and slider 6 takes reverbType.
    EXPECT_EQ (processor.getEngine().getSliderInput (14), 0.0);
    EXPECT_EQ (processor.getEngine().getSliderInput (6), 2.0);

    // Knobs moved, then a second preparation at the same rate.
    set ("delayTime", 500.0f);
    set ("width", -40.0f);
    processor.prepareToPlay (48000.0, 256);
    // After the second preparation at the same rate, every slider the table maps must equal the
    // tree's raw value, including the two knobs moved in between.
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ (processor.getEngine().getSliderInput (parameterTable[i].sliderInput),
                   (double) processor.parameters.getRawParameterValue (parameterTable[i].id)->load())
            << parameterTable[i].id;
}
