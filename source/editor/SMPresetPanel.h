#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The preset browser: the column at the right of the editor.
class SMPresetPanel : public juce::Component
{
public:
    SMPresetPanel();
    ~SMPresetPanel() override;

    void init (juce::AudioProcessorValueTreeState& state, const juce::File& folder, const juce::StringArray& names);
    void refresh();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState* apvts = nullptr;
    juce::File presetFolder;
    juce::StringArray factoryNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SMPresetPanel)
};
