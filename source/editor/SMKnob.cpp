/*
 * Lays out a caption label above a rotary slider. In init it styles both and binds the slider to
 * one parameter of the tree through a slider attachment. init can run again, since it drops the
 * old attachment before binding anew. A parameter ID the tree lacks leaves the slider unbound and
 * without a unit suffix.
 */
#include "SMKnob.h"

#include "SMFonts.h"
#include "SMPalette.h"

namespace
{
constexpr int captionHeight = 14;
constexpr int valueBoxWidth = 60;
constexpr int valueBoxHeight = 16;
constexpr float captionFontHeight = 9.5f;
} // namespace

SMKnob::SMKnob() = default;
SMKnob::~SMKnob() = default;

void SMKnob::init (const juce::String& labelText, juce::AudioProcessorValueTreeState& state,
                   const juce::String& parameterID, int decimals)
{
    setComponentID (parameterID);

    label.setText (labelText, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (SMFonts::arial ("Regular", captionFontHeight));
    label.setColour (juce::Label::textColourId, sm::LABEL);
    addAndMakeVisible (label);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setNumDecimalPlacesToDisplay (decimals);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, valueBoxWidth, valueBoxHeight);
    slider.setColour (juce::Slider::textBoxTextColourId, sm::VALUE);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (slider);

    // The framework's attachment cannot bind to a parameter that does not
    // exist, so an unknown ID leaves the knob free and unbound.
    attachment.reset();
    auto* parameter = state.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterID, slider);
    // The value box shows the parameter's own label after the number, so units come from the
    // parameter rather than the editor.
    slider.setTextValueSuffix (parameter->getLabel());
}

void SMKnob::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // The caption takes 14 pixels, or the whole height of a shorter knob, which then leaves the
    // slider zero high; a 60-by-80 knob gives the slider 60 by 66.
    const int caption = juce::jmin (height, captionHeight);

    label.setBounds (0, 0, width, caption);
    slider.setBounds (0, caption, width, height - caption);
}
