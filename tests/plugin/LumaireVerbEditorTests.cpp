#include "BinaryData.h"
#include "EditorTestSupport.h"
#include "LumaireVerbEditor.h"
#include "ProcessStartWatch.h"
#include "SMPalette.h"

namespace
{
juce::ComboBox& reverbTypeBox (const OpenEditor& open)
{
    return *open.findChild<juce::ComboBox>();
}

juce::Component& presetPanel (const OpenEditor& open)
{
    return *open.findChild<SMPresetPanel>();
}

struct LayoutSample
{
    int x, y;
    juce::Colour colour;
    const char* what;
};

// Points of the closed editor (its own coordinates) and the colour each
// shows.
const std::vector<LayoutSample>& layoutSamples()
{
    static const auto divider = sm::SECTION_BG.overlaidWith (sm::BORDER.withAlpha (0.4f));
    static const std::vector<LayoutSample> samples {
        { 2, 100, sm::BG, "background left of the chorus box" },
        { 555, 300, sm::BG, "background right of the reverb box" },
        { 330, 20, juce::Colour (0xFF1C1C20), "header bar" },
        { 100, 39, juce::Colour (0xFF383838), "header rule" },
        { 14, 50, juce::Colour (0xFFDEB030), "chorus strip" },
        { 200, 50, juce::Colour (0xFF4491D1), "delay strip" },
        { 20, 190, juce::Colour (0xFFD14747), "reverb strip" },
        { 20, 203, juce::Colour (0xFFD14747), "reverb strip's squared bottom" },
        { 10, 120, sm::SECTION_BG, "chorus box" },
        { 15, 400, sm::SECTION_BG, "reverb box" },
        { 100, 336, divider, "divider" },
        { 100, 337, sm::SECTION_BG, "below the divider" },
    };
    return samples;
}

// The screen pixel that lies wholly inside the area one editor pixel covers
// at this scale; none where that area is split between two (a one-pixel
// line at 125 % blends into its neighbour).
std::optional<int> screenPixelWithin (int coordinate, float scale)
{
    const auto first = std::ceil ((float) coordinate * scale);
    if (first + 1.0f > (float) (coordinate + 1) * scale + 1.0e-4f)
        return std::nullopt;
    return (int) first;
}

// Within 3 of the colour, summed over the three channels.
testing::AssertionResult isNearly (juce::Colour pixel, juce::Colour colour)
{
    const auto distance = std::abs (pixel.getRed() - colour.getRed()) + std::abs (pixel.getGreen() - colour.getGreen())
                          + std::abs (pixel.getBlue() - colour.getBlue());
    if (distance <= 3)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen shows " << pixel.toDisplayString (false);
}
} // namespace

TEST (LumaireVerbEditor, ReverbTypeBoxFollowsTheParameterBothWays)
{
    OpenEditor open;
    auto& box = reverbTypeBox (open);
    EXPECT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (0), "VERBITY2");
    EXPECT_EQ (box.getItemText (2), "DATTORRO");
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (382, 183, 160, 20));
    EXPECT_EQ (box.getSelectedId(), 1);

    for (int index = 2; index >= 0; --index)
    {
        open.setParameter ("reverbType", (float) index);
        EXPECT_EQ (box.getSelectedItemIndex(), index);
    }
    for (int index = 0; index < 3; ++index)
    {
        box.setSelectedItemIndex (index, juce::sendNotificationSync);
        EXPECT_EQ (open.value ("reverbType"), (float) index);
    }

    open.setParameter ("reverbType", 1.0f);
    OpenEditor reopened;
    reopened.setParameter ("reverbType", 2.0f);
    EXPECT_EQ (reverbTypeBox (reopened).getText(), "DATTORRO");
}

TEST (LumaireVerbEditor, PresetsToggleWidensTheWindowAndAlwaysStartsClosed)
{
    OpenEditor open;
    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (opening);
        if (opening > 0)
            open.reopen(); // the last one was closed with its column open

        auto& button = open.presetsButton();
        auto& panel = presetPanel (open);
        const struct { int width; bool shown; } states[] = { { 560, false }, { 760, true }, { 560, false }, { 760, true } };
        for (size_t i = 0; i < std::size (states); ++i)
        {
            if (i > 0)
                open.clickPresets();
            EXPECT_EQ (open.editor->getWidth(), states[i].width);
            EXPECT_EQ (open.editor->getHeight(), 468);
            EXPECT_EQ (button.getToggleState(), states[i].shown);
            EXPECT_EQ (panel.isVisible(), states[i].shown);
            if (states[i].shown)
                EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (560, 0, 200, 468));
        }
        EXPECT_FALSE (open.editor->isResizable());
    }
}

TEST (LumaireVerbEditor, LogoKeepsItsAspectWithinTheHeaderSlot)
{
    const struct { int width, height; juce::Rectangle<int> drawn; } cases[] = {
        { 300, 100, { 476, 8, 72, 24 } },   // 3:1
        { 1000, 100, { 368, 11, 180, 18 } }, // 10:1 would be 240 wide
        { 625, 51, { 368, 13, 180, 14 } },   // the embedded logo
        { 24, 24, { 524, 8, 24, 24 } },
        { 0, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LumaireVerbEditor::logoBounds (c.width, c.height), c.drawn) << c.width << " x " << c.height;

    const auto logo = juce::ImageFileFormat::loadFrom (BinaryData::logo_png, (size_t) BinaryData::logo_pngSize);
    EXPECT_EQ (logo.getWidth(), 625);
    EXPECT_EQ (logo.getHeight(), 51);
}

TEST (LumaireVerbEditor, PaintsTheLayoutColoursWhereTheyBelong)
{
    OpenEditor open;
    const auto closed = open.snapshot();
    ASSERT_EQ (closed.getWidth(), 560);

    for (const auto& s : layoutSamples())
        EXPECT_TRUE (isNearly (closed.getPixelAt (s.x, s.y), s.colour)) << s.what << " at " << s.x << ", " << s.y;

    open.clickPresets();
    const auto shown = open.snapshot();
    ASSERT_EQ (shown.getWidth(), 760);
    EXPECT_EQ (shown.getPixelAt (560, 300), sm::BORDER) << "the column's left edge";
    EXPECT_EQ (shown.getPixelAt (561, 2), juce::Colour (0xFF1E1E21)) << "the column covers the header bar";
}

// Drawn at 125, 150 and 200 %, each part of the layout shows its colour at
// the scaled place: the whole editor is there, nothing shifted or cut off.
TEST (LumaireVerbEditor, PaintsTheLayoutColoursWhereTheyBelongAtEveryScale)
{
    OpenEditor open;
    for (const auto scale : { 1.25f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto closed = open.snapshot (scale);
        ASSERT_EQ (closed.getWidth(), juce::roundToInt (560 * scale));
        ASSERT_EQ (closed.getHeight(), juce::roundToInt (468 * scale));

        for (const auto& s : layoutSamples())
        {
            const auto x = screenPixelWithin (s.x, scale), y = screenPixelWithin (s.y, scale);
            if (x.has_value() && y.has_value())
                EXPECT_TRUE (isNearly (closed.getPixelAt (*x, *y), s.colour)) << s.what << " at " << s.x << ", " << s.y;
        }
        EXPECT_TRUE (isNearly (closed.getPixelAt (closed.getWidth() - 1, closed.getHeight() - 1), sm::BG)) << "the bottom right corner";
    }

    open.clickPresets();
    for (const auto scale : { 1.25f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto shown = open.snapshot (scale);
        ASSERT_EQ (shown.getWidth(), juce::roundToInt (760 * scale));
        EXPECT_EQ (shown.getPixelAt (*screenPixelWithin (560, scale), *screenPixelWithin (300, scale)), sm::BORDER) << "the column's left edge";
        EXPECT_EQ (shown.getPixelAt (*screenPixelWithin (564, scale), *screenPixelWithin (4, scale)), juce::Colour (0xFF1E1E21))
            << "the column covers the header bar";
        EXPECT_EQ (shown.getPixelAt (shown.getWidth() - 2, shown.getHeight() / 2), juce::Colour (0xFF1E1E21)) << "the column's right end";
    }
}

TEST (LumaireVerbEditor, DrawsAtTwiceThePixelsOnA2xDisplay)
{
    OpenEditor open;
    open.editor->setScaleFactor (2.0f);
    EXPECT_EQ (open.editor->getWidth(), 560);

    const auto image = open.snapshot (2.0f);
    ASSERT_EQ (image.getWidth(), 1120);
    ASSERT_EQ (image.getHeight(), 936);
    EXPECT_EQ (image.getPixelAt (2 * 14, 2 * 50), juce::Colour (0xFFDEB030));
    EXPECT_EQ (image.getPixelAt (2 * 100, 2 * 39 + 1), juce::Colour (0xFF383838)) << "a one-pixel rule is two pixels high";

    // The logo is filtered for the 2x pixel size: its strokes have solid white
    // cores instead of the grey of a 1x rendering blown up.
    const auto logoArea = LumaireVerbEditor::logoBounds (625, 51) * 2;
    int white = 0;
    for (int y = logoArea.getY(); y < logoArea.getBottom(); ++y)
        for (int x = logoArea.getX(); x < logoArea.getRight(); ++x)
            white += image.getPixelAt (x, y).getBrightness() > 0.95f ? 1 : 0;
    EXPECT_GT (white, 300);
}

// A host that makes the editor only to learn whether there is one (Ardour
// does, for every instance it adds) starts no process by it: the framework
// asks the desktop for its theme only when something wants to know, and
// nothing of the plug-in's does. Without a display, as a host scanning or
// rendering runs: on a display that no settings daemon serves (a bare X
// server, never a desktop) the framework's reading of the display's scale
// still asks gsettings, which is the scale's business, not the theme's.
// With no DISPLAY the framework would try ":0.0", which another program's
// server may hold.
TEST (LumaireVerbEditor, MakingTheEditorStartsNoProcess)
{
    setenv ("DISPLAY", ":lumaire-no-display", 1);
    LumaireVerbProcessor processor;
    const ProcessStartWatch watch;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor.reset();
    EXPECT_EQ (watch.processesStarted(), 0);
}
