#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's one visual style: the palette's colours for the standard
// widgets, the combo box font and the knob drawing.
class SolmereLAF : public juce::LookAndFeel_V4
{
public:
    SolmereLAF();
    ~SolmereLAF() override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolmereLAF)
};
