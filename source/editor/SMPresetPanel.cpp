#include "SMPresetPanel.h"

#include "SMPalette.h"

namespace
{
const juce::Colour panelBackground { 0xFF1E1E21 };
} // namespace

SMPresetPanel::SMPresetPanel() = default;
SMPresetPanel::~SMPresetPanel() = default;

void SMPresetPanel::init (juce::AudioProcessorValueTreeState& state, const juce::File& folder, const juce::StringArray& names)
{
    apvts = &state;
    presetFolder = folder;
    factoryNames = names;
    refresh();
}

void SMPresetPanel::refresh() {}

void SMPresetPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBackground);
    g.setColour (sm::BORDER);
    g.fillRect (0, 0, 1, getHeight());
}

void SMPresetPanel::resized() {}
