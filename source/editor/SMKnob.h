#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A caption above a rotary slider whose value box sits below it, bound to one
// parameter of the processor's tree.
class SMKnob : public juce::Component
{
public:
    SMKnob();
    ~SMKnob() override;

    void init (const juce::String& labelText, juce::AudioProcessorValueTreeState& state,
               const juce::String& parameterID, int decimals);

    void resized() override;

    juce::Label label;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SMKnob)
};
