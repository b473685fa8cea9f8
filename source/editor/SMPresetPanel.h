#pragma once

#include "LoadedPreset.h"
#include "PresetFolderWatch.h"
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
//
// The highlight shows the preset the settings were last loaded from, from
// whichever side: a click here, a host's preset browser or menu, a host
// restoring settings that are a preset's (none for settings that are no
// preset). While the column shows, it follows the folder: a preset saved
// by another instance or program appears without reopening it.
class SMPresetPanel : public juce::Component,
                      public juce::ListBoxModel,
                      private LoadedPreset::Listener
{
public:
    SMPresetPanel();
    ~SMPresetPanel() override;

    // `loaded` is the processor's record of what was loaded; it outlives the panel.
    void init (juce::AudioProcessorValueTreeState& state, const juce::File& folder, const juce::StringArray& names,
               LoadedPreset& loaded);

    // Rebuilds the rows from the factory names and the folder's user presets;
    // the highlight stays on its preset, wherever its row is now.
    void refresh();

    // Loads the preset of a row into the parameters and highlights the row.
    void loadRow (int row);

    bool isWatchingFolder() const noexcept { return folderWatch.isWatching(); }

    const juce::Array<PresetRow>& getRows() const noexcept { return rows; }
    int getSelectedRow() const noexcept { return selectedRow; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

private:
    void save();
    void showRefusedName();
    void loadedPresetChanged() override;
    void followLoadedPreset();
    void highlight (const std::optional<LoadedPreset::Preset>& preset);
    int rowOf (const LoadedPreset::Preset& preset) const;

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    LoadedPreset* loadedPreset = nullptr;
    std::optional<LoadedPreset::Preset> highlighted;
    PresetFolderWatch folderWatch { [this] { refresh(); } };
    PresetLibrary library;
    juce::StringArray factoryNames;
    juce::Array<PresetRow> rows;
    int selectedRow = -1;
    juce::ListBox listBox;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton { "SAVE" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SMPresetPanel)
};
