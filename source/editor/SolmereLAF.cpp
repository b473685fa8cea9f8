/*
 * A look-and-feel that gives sliders, labels, combo boxes and popup menus the editor's palette
 * colours and a bold Arial face for combo boxes. It draws each rotary slider in layers: a grey
 * track arc, then the red value arc from the start angle to the value's angle. On top come a
 * filled cap with a one-pixel ring and a white pointer turned to the same angle.
 */
#include "SolmereLAF.h"

#include "SMFonts.h"
#include "SMPalette.h"

namespace
{
constexpr float arcThickness = 3.0f;
constexpr float arcInset = 4.0f;
constexpr float capRadiusRatio = 0.62f;
constexpr float pointerWidth = 3.0f;
constexpr float pointerTipGap = 2.0f;
constexpr float pointerLengthRatio = 0.52f;
constexpr float pointerAlpha = 0.9f;

// A zero or negative radius yields an empty path, so a knob too small for its inset draws no arcs.
juce::Path arcBetween (float cx, float cy, float radius, float fromAngle, float toAngle)
{
    juce::Path arc;
    if (radius > 0.0f)
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, fromAngle, toAngle, true);
    return arc;
}
} // namespace

SolmereLAF::SolmereLAF()
{
    setColour (juce::Slider::rotarySliderFillColourId, sm::KNOB_ARC);
    setColour (juce::Slider::rotarySliderOutlineColourId, sm::KNOB_TRACK);
    setColour (juce::Slider::textBoxTextColourId, sm::VALUE);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, sm::LABEL);
    setColour (juce::ComboBox::backgroundColourId, sm::SECTION_BG);
    setColour (juce::ComboBox::textColourId, sm::VALUE);
    setColour (juce::ComboBox::outlineColourId, sm::BORDER);
    setColour (juce::ComboBox::arrowColourId, sm::LABEL);
    setColour (juce::PopupMenu::backgroundColourId, sm::SECTION_BG);
    setColour (juce::PopupMenu::textColourId, sm::LABEL);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, sm::KNOB_ARC);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

SolmereLAF::~SolmereLAF() = default;

juce::Font SolmereLAF::getComboBoxFont (juce::ComboBox&)
{
    return SMFonts::arial ("Bold", 9.5f);
}

void SolmereLAF::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (sm::LABEL);
    g.setFont (getComboBoxFont (box));
    // The label's bounds place the placeholder where a chosen item's text would sit.
    g.drawFittedText (box.getTextWhenNothingSelected(), label.getBounds(), juce::Justification::centred, 1, 0.0f);
}

void SolmereLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                   float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const float cx = (float) x + 0.5f * (float) width;
    const float cy = (float) y + 0.5f * (float) height;
    // The arc sits 4 pixels inside the smaller side: a 60-by-50 area at the origin has its centre
    // at 30,25 and a radius of 21.
    const float r = 0.5f * (float) juce::jmin (width, height) - arcInset;
    // The angle blends linearly between the two ends: proportion 0.25 between -2.5 and 2.5 radians
    // gives -1.25.
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    const juce::PathStrokeType stroke (arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (sm::KNOB_TRACK);
    g.strokePath (arcBetween (cx, cy, r, rotaryStartAngle, rotaryEndAngle), stroke);

    g.setColour (sm::KNOB_ARC);
    g.strokePath (arcBetween (cx, cy, r, rotaryStartAngle, angle), stroke);

    // The cap takes 62% of the arc radius, so a radius of 21 gives a cap radius of about 13.
    const float kr = capRadiusRatio * r;
    const juce::Rectangle<float> cap (cx - kr, cy - kr, 2.0f * kr, 2.0f * kr);
    g.setColour (sm::KNOB_BODY);
    g.fillEllipse (cap);
    g.setColour (sm::KNOB_RING);
    g.drawEllipse (cap, 1.0f);

    juce::Path pointer;
    // The pointer is built upright about the origin, starting 2 pixels inside the cap edge and
    // running 52% of the cap radius toward the centre. It is then rotated by the value angle and
    // moved to the centre, so at angle 0 it points straight up.
    pointer.addRectangle (-0.5f * pointerWidth, -(kr - pointerTipGap), pointerWidth, pointerLengthRatio * kr);
    g.setColour (juce::Colours::white.withAlpha (pointerAlpha));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}
