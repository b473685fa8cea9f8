/*
 * Tests SMKnob on its own and inside an open editor: how it splits its height between the caption
 * label and the slider, what its value box shows and accepts, and how init binds the slider to one
 * parameter of the tree. A later init replaces any earlier binding, and an unknown ID leaves the
 * knob bound to nothing. Typed values pass through the parameter's own conversion, so snapping and
 * clamping show up both in the stored value and in the shown text.
 */
#include "EditorTestSupport.h"
#include "SMPalette.h"

TEST (SMKnob, SplitsItsHeightBetweenCaptionAndSlider)
{
    // The caption is 14 pixels tall when there is room: at a height of 100 the slider gets 100 −
    // 14 = 86, while at 9 the caption takes all 9 pixels and the slider none.
    const struct { int width, height, caption, slider; } cases[] = {
        { 92, 100, 14, 86 }, // the editor's size
        { 92, 14, 14, 0 },
        { 92, 9, 9, 0 },     // shorter than a caption: the caption gets everything
        { 40, 0, 0, 0 },
    };

    LumaireVerbProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        SMKnob knob;
        knob.init ("LEVEL", processor.parameters, "chorusLevel", 0);
        knob.setSize (c.width, c.height);
        EXPECT_EQ (knob.label.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.caption));
        EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, c.caption, c.width, c.slider));
    }

    SMKnob knob;
    knob.init ("LEVEL", processor.parameters, "chorusLevel", 0);
    knob.setSize (92, 100);
    auto* box = valueBoxOf (knob.slider);
    ASSERT_NE (box, nullptr);
    // The value box ends at 86, the slider's full height, and is 16 pixels tall, so it spans 70 to
    // 86.
    EXPECT_EQ (box->getBottom(), 86);
    EXPECT_EQ (box->getHeight(), 16);
}

TEST (SMKnob, ShowsTheParameterTextWithItsLabel)
{
    OpenEditor open;
    open.setParameter ("reverbSize", 87.0f);
    open.setParameter ("width", -150.0f);
    open.reopen(); // an editor opens on the values the processor holds

    // delayTime, preDelay, lowPass, chorusLevel and highPass show their defaults; reverbSize and
    // width show the values set before reopening.
    const struct { const char* id; const char* text; } cases[] = {
        { "delayTime", "375 ms" }, { "preDelay", "0.0 ms" }, { "lowPass", "10.0 kHz" }, { "chorusLevel", "45%" },
        { "highPass", "140 Hz" }, { "reverbSize", "87%" }, { "width", "-150%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* box = valueBoxOf (open.knob (c.id).slider);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), c.text);
        EXPECT_TRUE (box->isEditable());
        EXPECT_EQ (box->findColour (juce::Label::textColourId), sm::VALUE);
    }
    EXPECT_EQ (open.knob ("delayTime").slider.getTextValueSuffix(), " ms");
    EXPECT_EQ (open.knob ("chorusLevel").slider.getTextValueSuffix(), "%");

    open.setParameter ("preDelay", 10.6f); // a change made elsewhere reaches the open editor
    EXPECT_EQ (valueBoxOf (open.knob ("preDelay").slider)->getText(), "10.6 ms");
}

TEST (SMKnob, TypedValuesGoThroughTheParameterConversion)
{
    const struct { const char* id; const char* typed; float value; const char* shown; } cases[] = {
        { "delayTime", "512", 512.0f, "512 ms" },
        { "delayTime", "512 ms", 512.0f, "512 ms" },
        { "preDelay", "12.34", 12.3f, "12.3 ms" },
        { "highPass", "142", 140.0f, "140 Hz" },  // snapped to the 5 Hz step
        { "delayFeedback", "400", 95.0f, "95%" }, // clamped to the range
        { "lowPass", "0.2", 1.0f, "1.0 kHz" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- " + c.typed);
        OpenEditor open;
        auto& slider = open.knob (c.id).slider;
        auto* box = valueBoxOf (slider);
        ASSERT_NE (box, nullptr);
        // A synchronous notification runs the slider's text-to-value conversion before the checks
        // below.
        box->setText (c.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (open.value (c.id), c.value);
        EXPECT_EQ (box->getText(), c.shown);
    }
}

TEST (SMKnob, FollowsTheParameterOfItsLastInitAndNoneForAnUnknownID)
{
    LumaireVerbProcessor processor;
    auto& tree = processor.parameters;

    SMKnob knob;
    knob.init ("LEVEL", tree, "chorusLevel", 0);
    // A second init rebinds: the component ID, the range and the attachment all follow delayTime
    // now.
    knob.init ("TIME", tree, "delayTime", 0);
    EXPECT_EQ (knob.getComponentID(), "delayTime");
    EXPECT_EQ (knob.slider.getMaximum(), 1000.0);

    knob.slider.setValue (600.0, juce::sendNotificationSync);
    EXPECT_EQ (tree.getRawParameterValue ("delayTime")->load(), 600.0f);
    EXPECT_EQ (tree.getRawParameterValue ("chorusLevel")->load(), 45.0f);

    harness::setParameter (tree, "chorusLevel", 80.0f);
    // Moving the old parameter no longer moves the slider.
    EXPECT_EQ (knob.slider.getValue(), 600.0);

    SMKnob unbound;
    unbound.init ("NONE", tree, "noSuchParameter", 0);
    EXPECT_EQ (unbound.attachment, nullptr);
    EXPECT_EQ (unbound.slider.getTextValueSuffix(), "");
    const auto before = tree.copyState().toXmlString();
    unbound.slider.setValue (7.0, juce::sendNotificationSync);
    EXPECT_EQ (unbound.slider.getValue(), 7.0);
    // Comparing the whole tree as XML shows that the unbound slider wrote nothing anywhere.
    EXPECT_EQ (tree.copyState().toXmlString(), before);

    // A knob bound before keeps nothing of that binding after an unknown ID.
    knob.init ("NONE", tree, "noSuchParameter", 0);
    EXPECT_EQ (knob.attachment, nullptr);
    knob.slider.setValue (300.0, juce::sendNotificationSync);
    // delayTime keeps the 600 it was given through the old binding.
    EXPECT_EQ (tree.getRawParameterValue ("delayTime")->load(), 600.0f);
}
