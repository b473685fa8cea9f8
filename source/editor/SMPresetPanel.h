#pragma once

#include "PresetLibrary.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One entry of the preset list: a group heading or a preset.
struct PresetRow
{
    juce::String name;
    bool isFactory = false;
    bool isHeader = false;
};

// The preset browser in the editor's right-hand column: the factory presets
// and the user's own, loaded by a click; the current settings saved under a
// typed name. It is the model of its own list.
class SMPresetPanel : public juce::Component,
                      public juce::ListBoxModel
{
public:
    SMPresetPanel();
    ~SMPresetPanel() override;

    void init (juce::AudioProcessorValueTreeState& state, const juce::File& folder, const juce::StringArray& names);

    // Rebuilds the rows from the factory names and the folder's user presets.
    void refresh();

    // Loads the preset of a row into the parameters and highlights the row.
    void loadRow (int row);

    // Applies a parameter document: a "Parameters" document sets the
    // parameters it names, as a knob turn would; a root differing only in
    // letter case replaces the whole state.
    void applyXml (const juce::String& xmlText);

    const juce::Array<PresetRow>& getRows() const noexcept { return rows; }
    int getSelectedRow() const noexcept { return selectedRow; }

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

private:
    void save();
    void highlightUserPreset (const juce::String& name);
    void showRefusedName();

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    PresetLibrary library;
    juce::StringArray factoryNames;
    juce::Array<PresetRow> rows;
    int selectedRow = -1;
    juce::ListBox listBox;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton { "SAVE" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SMPresetPanel)
};
