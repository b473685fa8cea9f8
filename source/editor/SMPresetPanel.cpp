/*
 * Builds the preset column: a list of factory and user presets under two headings, a name field
 * and a save button. The panel is its list's model, and refresh rebuilds the rows from the factory
 * names and the library's user presets. The highlight is held as a preset identity (name plus
 * factory flag) rather than a row, so rowOf recomputes selectedRow after every rebuild. Clicks
 * load through the library and report to the shared LoadedPreset record, whose changes return
 * through loadedPresetChanged. The folder watch runs only while the panel is visible and calls
 * refresh on each batch of changes.
 */
#include "SMPresetPanel.h"

#include "SMFonts.h"
#include "SMPalette.h"

namespace
{
const juce::Colour panelBackground { 0xFF1E1E21 };
const juce::Colour headingBackground { 0xFF272729 };
const juce::Colour nameFieldBackground { 0xFF16161A };
const juce::Colour refusedNameBackground { 0xFF5A1A1A };

constexpr int rowHeight = 22;
constexpr int margin = 8;
constexpr int bottomRowHeight = 26;
constexpr int listGap = 6;
constexpr int saveButtonWidth = 52;
constexpr int saveButtonGap = 4;
constexpr int headingTextIndent = 6;
constexpr int presetTextIndent = 14;
constexpr int refusedNameMilliseconds = 900;
} // namespace

SMPresetPanel::SMPresetPanel() = default;

// The watch stops first so no folder event reaches refresh during teardown; the listener is
// removed only if init attached one.
SMPresetPanel::~SMPresetPanel()
{
    folderWatch.stop();
    if (loadedPreset != nullptr)
        loadedPreset->removeListener (this);
}

void SMPresetPanel::init (juce::AudioProcessorValueTreeState& state, const juce::File& folder, const juce::StringArray& names,
                          LoadedPreset& loaded)
{
    // Until init runs, apvts and loadedPreset are null, which loadRow and save check before using
    // them.
    apvts = &state;
    loadedPreset = &loaded;
    library = PresetLibrary (folder);
    factoryNames = names;

    listBox.setModel (this);
    listBox.setColour (juce::ListBox::backgroundColourId, panelBackground);
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    listBox.setRowHeight (rowHeight);
    listBox.setOutlineThickness (0);
    addAndMakeVisible (listBox);

    nameEditor.setColour (juce::TextEditor::backgroundColourId, nameFieldBackground);
    nameEditor.setColour (juce::TextEditor::textColourId, sm::VALUE);
    nameEditor.setColour (juce::TextEditor::outlineColourId, sm::BORDER);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, sm::KNOB_ARC);
    nameEditor.setFont (SMFonts::arial ("Regular", 11.0f));
    nameEditor.setJustification (juce::Justification::centredLeft);
    nameEditor.setTextToShowWhenEmpty ("New preset name...", sm::LABEL.withAlpha (0.35f));
    addAndMakeVisible (nameEditor);

    saveButton.setColour (juce::TextButton::buttonColourId, sm::KNOB_ARC);
    saveButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    saveButton.onClick = [this] { save(); };
    addAndMakeVisible (saveButton);

    // The rows exist before the record is followed, so the first highlight can find its row.
    refresh();
    loadedPreset->addListener (this);
    followLoadedPreset();
}

void SMPresetPanel::refresh()
{
    rows.clear();
    // Headings have isHeader set and isFactory clear; two factory names and one user preset give
    // FACTORY, both names, USER, the user preset: five rows.
    rows.add ({ "FACTORY", false, true });
    for (const auto& name : factoryNames)
        rows.add ({ name, true, false });

    rows.add ({ "USER", false, true });
    for (const auto& preset : library.userPresets())
        rows.add ({ preset.name, false, false });

    // Because the highlight is kept by name, it survives rows shifting; if its preset vanished,
    // selectedRow becomes -1 while highlighted still names it.
    selectedRow = highlighted.has_value() ? rowOf (*highlighted) : -1;
    listBox.updateContent();
    listBox.repaint();
}

int SMPresetPanel::rowOf (const LoadedPreset::Preset& preset) const
{
    for (int row = 0; row < rows.size(); ++row)
    {
        const auto& entry = rows.getReference (row);
        // Matching the factory flag too keeps a user preset sharing a factory preset's name from
        // taking its highlight; headings never match.
        if (! entry.isHeader && entry.isFactory == preset.isFactory && entry.name == preset.name)
            return row;
    }
    return -1;
}

void SMPresetPanel::highlight (const std::optional<LoadedPreset::Preset>& preset)
{
    highlighted = preset;
    selectedRow = preset.has_value() ? rowOf (*preset) : -1;
    if (selectedRow >= 0)
        listBox.scrollToEnsureRowIsOnscreen (selectedRow);
    listBox.repaint();
}

void SMPresetPanel::loadedPresetChanged()
{
    followLoadedPreset();
}

// Settings a host restored name no preset: the panel looks for the preset
// they are, once, and tells the record what it found.
void SMPresetPanel::followLoadedPreset()
{
    const auto loaded = loadedPreset->get();
    switch (loaded.kind)
    {
        case LoadedPreset::State::Kind::none:
            highlight (std::nullopt);
            break;
        case LoadedPreset::State::Kind::preset:
            highlight (loaded.preset);
            break;
        case LoadedPreset::State::Kind::settingsOnly:
        {
            // The search compares the tree's current values with the presets; the generation read
            // above goes back together with what was found, possibly nothing.
            const auto found = library.findPresetHolding (*apvts);
            loadedPreset->settingsFound (loaded.generation, found);
            highlight (found);
            break;
        }
    }
}

void SMPresetPanel::visibilityChanged()
{
    // Only a visible column holds an inotify descriptor.
    if (isVisible())
        folderWatch.watch (library.getFolder());
    else
        folderWatch.stop();
}

int SMPresetPanel::getNumRows()
{
    return rows.size();
}

void SMPresetPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto& entry = rows.getReference (row);
    if (entry.isHeader)
    {
        g.fillAll (headingBackground);
        g.setColour (sm::LABEL.withAlpha (0.45f));
        g.setFont (SMFonts::trebuchet ("Bold", 8.5f));
        g.drawText (entry.name, headingTextIndent, 0, width - headingTextIndent, height, juce::Justification::centredLeft, true);
        return;
    }

    // The framework's selection flag is ignored; the fill follows selectedRow, which tracks the
    // loaded preset.
    if (row == selectedRow)
        g.fillAll (sm::KNOB_ARC.withAlpha (0.25f));

    // Factory presets are dimmed so the user's own stand out.
    g.setColour (entry.isFactory ? sm::LABEL.withAlpha (0.6f) : sm::LABEL);
    g.setFont (SMFonts::arial ("Regular", 10.5f));
    g.drawText (entry.name, presetTextIndent, 0, width - presetTextIndent, height, juce::Justification::centredLeft, true);

    g.setColour (sm::BORDER.withAlpha (0.15f));
    g.fillRect (0, height - 1, width, 1);
}

void SMPresetPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    loadRow (row);
}

void SMPresetPanel::loadRow (int row)
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || rows.getReference (row).isHeader)
        return;

    const auto entry = rows.getReference (row);
    if (apvts != nullptr)
    {
        if (entry.isFactory)
            library.loadFactoryPreset (*apvts, entry.name);
        else
            library.loadUserPreset (*apvts, entry.name);
    }

    // The row is already known, so the highlight is set directly rather than searched for with
    // rowOf.
    const LoadedPreset::Preset preset { entry.name, entry.isFactory };
    highlighted = preset;
    selectedRow = row;
    listBox.repaint();
    if (loadedPreset != nullptr)
        loadedPreset->presetLoaded (preset);
}

void SMPresetPanel::save()
{
    if (apvts == nullptr)
        return;

    // Surrounding spaces are trimmed before the library judges the name; a refused name stays in
    // the field for correcting.
    const auto name = nameEditor.getText().trim();
    const auto result = library.saveUserPreset (*apvts, name);
    if (result == PresetLibrary::SaveResult::refusedName)
    {
        showRefusedName();
        return;
    }

    // Any result other than a refused name clears the field and rebuilds the list from the folder.
    nameEditor.clear();
    refresh();

    // Only a preset that was written is highlighted: a failed save must not
    // look like a successful one over the old file of that name. The saved
    // preset is what the settings now are.
    const LoadedPreset::Preset saved { name, false };
    if (result == PresetLibrary::SaveResult::saved && rowOf (saved) >= 0)
    {
        highlight (saved);
        loadedPreset->presetLoaded (saved);
    }
    listBox.repaint();
}

// The field keeps the refused name and turns red for a moment.
void SMPresetPanel::showRefusedName()
{
    nameEditor.setColour (juce::TextEditor::backgroundColourId, refusedNameBackground);
    nameEditor.repaint();

    // The panel may be gone before the 900 ms delay ends; the SafePointer then reads null and the
    // callback does nothing.
    juce::Component::SafePointer<juce::TextEditor> field (&nameEditor);
    juce::Timer::callAfterDelay (refusedNameMilliseconds, [field]
    {
        if (field != nullptr)
        {
            field->setColour (juce::TextEditor::backgroundColourId, nameFieldBackground);
            field->repaint();
        }
    });
}

void SMPresetPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBackground);
    g.setColour (sm::BORDER);
    // A one-pixel line on the left edge separates the column from the sections.
    g.fillRect (0, 0, 1, getHeight());
}

void SMPresetPanel::resized()
{
    // Every size is clamped so a panel smaller than its margins gives zero-sized parts, never
    // negative ones. A 200-by-400 panel gives an inner area of 184 by 384 and a list 352 high. The
    // bottom row sits at y 366, with the save button 52 wide at x 140 and the name field 128 wide.
    const int innerWidth = juce::jmax (0, getWidth() - 2 * margin);
    const int innerHeight = juce::jmax (0, getHeight() - 2 * margin);

    const int bottomHeight = juce::jmin (bottomRowHeight, innerHeight);
    const int gapAboveBottom = juce::jmin (listGap, innerHeight - bottomHeight);
    listBox.setBounds (margin, margin, innerWidth, innerHeight - bottomHeight - gapAboveBottom);

    const int bottomY = margin + innerHeight - bottomHeight;
    const int buttonWidth = juce::jmin (saveButtonWidth, innerWidth);
    const int gapBeforeButton = juce::jmin (saveButtonGap, innerWidth - buttonWidth);
    saveButton.setBounds (margin + innerWidth - buttonWidth, bottomY, buttonWidth, bottomHeight);
    nameEditor.setBounds (margin, bottomY, innerWidth - buttonWidth - gapBeforeButton, bottomHeight);
}
