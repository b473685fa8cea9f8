#include "SMPresetPanel.h"

#include "FactoryPresetInstaller.h"
#include "PluginState.h"
#include "PresetFiles.h"
#include "StateDocumentParser.h"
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

const juce::String factoryExtension { ".vstpreset" };
const juce::String userExtension { ".preset" };
const juce::Identifier idAttribute { "id" };
const juce::Identifier valueAttribute { "value" };
} // namespace

SMPresetPanel::SMPresetPanel() = default;
SMPresetPanel::~SMPresetPanel() = default;

void SMPresetPanel::init (juce::AudioProcessorValueTreeState& state, const juce::File& folder, const juce::StringArray& names)
{
    apvts = &state;
    presetFolder = folder;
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

    refresh();
}

void SMPresetPanel::refresh()
{
    rows.clear();
    rows.add ({ "FACTORY", false, true });
    for (const auto& name : factoryNames)
        rows.add ({ name, true, false });

    rows.add ({ "USER", false, true });
    if (presetFolder.isDirectory())
        for (const auto& file : presetFolder.findChildFiles (juce::File::findFiles, false, "*" + userExtension))
            rows.add ({ file.getFileNameWithoutExtension(), false, false });

    listBox.updateContent();
    listBox.repaint();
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

    if (row == selectedRow)
        g.fillAll (sm::KNOB_ARC.withAlpha (0.25f));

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
    if (entry.isFactory)
        loadFactoryPreset (entry.name);
    else
        loadUserPreset (entry.name);

    selectedRow = row;
    listBox.repaint();
}

// A factory preset always loads: when its file in the folder is missing,
// unreadable or holds no document, the embedded copy gives the same values.
void SMPresetPanel::loadFactoryPreset (const juce::String& name)
{
    auto text = PresetFiles::readFactoryPreset (presetFolder.getChildFile (name + factoryExtension));

    if (! text.has_value())
        for (const auto& preset : FactoryPresetInstaller::factoryPresets())
            if (name == preset.displayName)
                text = PresetFiles::documentInFactoryData (preset.data, (size_t) preset.size);

    if (text.has_value())
        applyXml (*text);
}

void SMPresetPanel::loadUserPreset (const juce::String& name)
{
    if (const auto text = PresetFiles::readUserPreset (presetFolder.getChildFile (name + userExtension)))
        applyXml (*text);
}

void SMPresetPanel::applyXml (const juce::String& xmlText)
{
    if (apvts == nullptr)
        return;

    const auto document = PresetFiles::parseDocument (xmlText);
    if (document == nullptr)
        return;

    if (document->getTagName() == PluginState::treeType)
        setParametersFrom (*document);
    else if (document->getTagName().equalsIgnoreCase (apvts->state.getType().toString()))
        PluginState::applyXml (*apvts, *document);
}

// Each value reaches the host as a knob turn does, inside a gesture, so that
// hosts record a preset load in their undo history and automation. A value
// that is not a finite number, or whose exponent is too long for the number
// reader, is skipped like an unknown ID: it would otherwise reach the engine.
void SMPresetPanel::setParametersFrom (const juce::XmlElement& document)
{
    for (const auto* child : document.getChildIterator())
    {
        auto* parameter = apvts->getParameter (child->getStringAttribute (idAttribute));
        if (parameter == nullptr)
            continue;

        const auto text = child->getStringAttribute (valueAttribute);
        if (! StateDocumentParser::hasReadableExponent (text))
            continue;

        const auto value = (float) text.getDoubleValue();
        if (! std::isfinite (value))
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}

void SMPresetPanel::save()
{
    if (apvts == nullptr)
        return;

    const auto name = nameEditor.getText().trim();
    if (! PresetFiles::isSafeName (name))
    {
        showRefusedName();
        return;
    }

    if (! presetFolder.exists())
        presetFolder.createDirectory();

    const bool written = PluginState::writeUserPreset (*apvts, presetFolder.getChildFile (name + userExtension));

    nameEditor.clear();
    refresh();

    // Only a preset that was written is highlighted: a failed save must not
    // look like a successful one over the old file of that name.
    if (written)
    {
        for (int row = 0; row < rows.size(); ++row)
        {
            const auto& entry = rows.getReference (row);
            if (! entry.isHeader && ! entry.isFactory && entry.name == name)
            {
                selectedRow = row;
                listBox.scrollToEnsureRowIsOnscreen (row);
                break;
            }
        }
    }
    listBox.repaint();
}

// The field keeps the refused name and turns red for a moment.
void SMPresetPanel::showRefusedName()
{
    nameEditor.setColour (juce::TextEditor::backgroundColourId, refusedNameBackground);
    nameEditor.repaint();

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
    g.fillRect (0, 0, 1, getHeight());
}

void SMPresetPanel::resized()
{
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
