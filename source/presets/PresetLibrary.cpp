/*
 * Loads, saves, lists and identifies presets in one folder: factory presets are .vstpreset files
 * whose state document VstPresetFile extracts, with the embedded copies as fallback, and user
 * presets are plain XML text. Every load turns file text into a document through
 * PresetFiles::parseDocument and then applyDocument, which either sets only the parameters it
 * names or hands a whole state to PluginState::applyXml. findPresetHolding runs the other way: for
 * each factory preset and then each user preset it asks wouldLeaveAsItIs, which predicts
 * applyDocument's result without changing anything.
 */
#include "PresetLibrary.h"

#include "AtomicFile.h"
#include "ParameterTable.h"
#include "PluginState.h"
#include "PresetFiles.h"
#include "StateDocumentParser.h"
#include "VstPresetFile.h"

namespace
{
const juce::Identifier idAttribute { "id" };
const juce::Identifier valueAttribute { "value" };

// A linear search by display name among the embedded presets; the first match wins, and no match
// gives nothing.
std::optional<juce::String> embeddedDocument (const juce::String& name)
{
    for (const auto& preset : PresetLibrary::factoryPresets())
        if (name == preset.displayName)
            return VstPresetFile::stateDocument (preset.data, (size_t) preset.size);
    return std::nullopt;
}

// True means text was found and handed to applyDocument, not that anything changed: applyDocument
// returns quietly on text it cannot parse or on a root tag it does not know.
bool applyIfFound (juce::AudioProcessorValueTreeState& tree, const std::optional<juce::String>& text)
{
    if (! text.has_value())
        return false;
    PresetLibrary::applyDocument (tree, *text);
    return true;
}
} // namespace

// The default library works in the folder the preset browser lists, which is also one of the
// folders the installer fills.
PresetLibrary::PresetLibrary() : PresetLibrary (FactoryPresetInstaller::browserPresetFolder()) {}

PresetLibrary::PresetLibrary (const juce::File& presetFolder) : folder (presetFolder) {}

const PresetLibrary::FactoryPresets& PresetLibrary::factoryPresets()
{
    return FactoryPresetInstaller::factoryPresets();
}

juce::StringArray PresetLibrary::factoryPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets())
        names.add (preset.displayName);
    return names;
}

std::vector<PresetLibrary::UserPreset> PresetLibrary::userPresets() const
{
    std::vector<UserPreset> presets;
    // Only files ending in the user extension directly inside the folder, in the order
    // findChildFiles gives; a missing folder gives an empty list.
    if (folder.isDirectory())
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + userPresetExtension))
            presets.push_back ({ presetNameOf (file), file });
    return presets;
}

// A factory preset always loads: when its file in the folder is missing,
// unreadable or holds no document, the embedded copy gives the same values.
bool PresetLibrary::loadFactoryPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name) const
{
    return applyIfFound (tree, readFactoryDocument (name));
}

std::optional<juce::String> PresetLibrary::readFactoryDocument (const juce::String& name) const
{
    // The folder's copy is read first, so an edited .vstpreset on disk is what loads and what
    // findPresetHolding compares against.
    auto text = PresetFiles::readFactoryPreset (folder.getChildFile (name + factoryPresetExtension));
    if (! text.has_value())
        text = embeddedDocument (name);
    return text;
}

bool PresetLibrary::loadUserPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name) const
{
    return applyIfFound (tree, PresetFiles::readUserPreset (folder.getChildFile (name + userPresetExtension)));
}

std::optional<juce::String> PresetLibrary::readPresetFile (const juce::File& file)
{
    // The choice rests on the extension alone: any file not ending in .vstpreset is read as user
    // preset text.
    return file.hasFileExtension (factoryPresetExtension) ? PresetFiles::readFactoryPreset (file)
                                                          : PresetFiles::readUserPreset (file);
}

bool PresetLibrary::loadPresetFile (juce::AudioProcessorValueTreeState& tree, const juce::File& file)
{
    return applyIfFound (tree, readPresetFile (file));
}

bool PresetLibrary::holdsPreset (const juce::File& file)
{
    const auto text = readPresetFile (file);
    if (! text.has_value())
        return false;
    const auto document = PresetFiles::parseDocument (*text);
    // The root tag is compared with PluginState::treeType without regard to case; text that cannot
    // be read or parsed counts as no preset.
    return document != nullptr && document->getTagName().equalsIgnoreCase (PluginState::treeType);
}

bool PresetLibrary::loadEmbeddedFactoryPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name)
{
    return applyIfFound (tree, embeddedDocument (name));
}

std::optional<LoadedPreset::Preset> PresetLibrary::findPresetHolding (const juce::AudioProcessorValueTreeState& tree) const
{
    // Factory presets are tried before user presets, each in list order, and the first match is
    // returned, so a user preset holding a factory preset's values is reported as the factory one.
    for (const auto& name : factoryPresetNames())
        if (const auto text = readFactoryDocument (name); text.has_value() && wouldLeaveAsItIs (tree, *text))
            return LoadedPreset::Preset { name, true };

    for (const auto& preset : userPresets())
        if (const auto text = PresetFiles::readUserPreset (preset.file); text.has_value() && wouldLeaveAsItIs (tree, *text))
            return LoadedPreset::Preset { preset.name, false };

    return std::nullopt;
}

// What applyDocument would do, worked out without doing it: every parameter
// must receive a value, snapped as the parameter snaps it, equal to its own.
bool PresetLibrary::wouldLeaveAsItIs (const juce::AudioProcessorValueTreeState& tree, const juce::String& xmlText)
{
    const auto document = PresetFiles::parseDocument (xmlText);
    if (document == nullptr)
        return false;

    // A root that is exactly PluginState::treeType sets only the parameters it names; any other
    // root must match the tree's own state type, ignoring case, and pass PluginState::canApply,
    // and is then read as a whole replaced state.
    const bool setsNamedParameters = document->getTagName() == PluginState::treeType;
    if (! setsNamedParameters
        && ! (document->getTagName().equalsIgnoreCase (tree.state.getType().toString()) && PluginState::canApply (tree, *document)))
        return false;

    for (const auto& entry : parameterTable)
    {
        const auto* parameter = tree.getParameter (entry.id);
        std::optional<float> given;
        if (! setsNamedParameters)
            given = entry.defaultValue; // a replaced state returns what it does not name to its default

        for (const auto* child : document->getChildIterator())
        {
            if (child->getStringAttribute (idAttribute) != entry.id)
                continue;
            const auto stored = StateDocumentParser::readParameterValue (child->getStringAttribute (valueAttribute));
            // An unusable value keeps the earlier one (the default, or an earlier child's value),
            // as setParametersFrom skips it; for named parameters a later child overwrites an
            // earlier one, just as each child is set in turn.
            if (stored.reading != StateDocumentParser::ValueReading::unusable)
                given = stored.value;
            if (! setsNamedParameters)
                break; // the tree takes a replaced state's first child of each ID
        }

        // The round trip through the normalised range snaps the value: a stored 0.7 on a parameter
        // stepping by 0.5 from 0 to 1 becomes 0.5, and so matches a current 0.5.
        if (! given.has_value()
            || ! juce::exactlyEqual (parameter->convertFrom0to1 (parameter->convertTo0to1 (*given)),
                                     tree.getRawParameterValue (entry.id)->load()))
            return false;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> PresetLibrary::embeddedFactoryDocument (const juce::String& name)
{
    const auto text = embeddedDocument (name);
    return text.has_value() ? PresetFiles::parseDocument (*text) : nullptr;
}

void PresetLibrary::applyDocument (juce::AudioProcessorValueTreeState& tree, const juce::String& xmlText)
{
    const auto document = PresetFiles::parseDocument (xmlText);
    if (document == nullptr)
        return;

    // Any root other than these two forms is ignored, and the tree is left unchanged.
    if (document->getTagName() == PluginState::treeType)
        setParametersFrom (tree, *document);
    else if (document->getTagName().equalsIgnoreCase (tree.state.getType().toString()))
        PluginState::applyXml (tree, *document);
}

// Each value reaches the host as a knob turn does, inside a gesture, so that
// hosts record a preset load in their undo history and automation. Text that
// is not a number reads as the framework reads it (a missing value as 0); a
// value no parameter can take is skipped like an unknown ID: it would
// otherwise reach the engine.
void PresetLibrary::setParametersFrom (juce::AudioProcessorValueTreeState& tree, const juce::XmlElement& document)
{
    for (const auto* child : document.getChildIterator())
    {
        // A child repeating an ID sets that parameter again, so the last usable value is the one
        // that stays.
        auto* parameter = tree.getParameter (child->getStringAttribute (idAttribute));
        if (parameter == nullptr)
            continue;

        const auto stored = StateDocumentParser::readParameterValue (child->getStringAttribute (valueAttribute));
        if (stored.reading == StateDocumentParser::ValueReading::unusable)
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (stored.value));
        parameter->endChangeGesture();
    }
}

PresetLibrary::SaveResult PresetLibrary::saveUserPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name) const
{
    if (! isSafeName (name))
        return SaveResult::refusedName;

    // A folder that cannot be created shows up as notWritten, because the temporary file is made
    // inside the target's folder.
    if (! folder.exists())
        folder.createDirectory();

    // A name that already exists is replaced whole, through AtomicFile, without asking first.
    return writeUserPresetFile (tree, folder.getChildFile (name + userPresetExtension)) ? SaveResult::saved
                                                                                         : SaveResult::notWritten;
}

bool PresetLibrary::writeUserPresetFile (juce::AudioProcessorValueTreeState& tree, const juce::File& file)
{
    const auto document = PluginState::createDocument (tree);
    if (document == nullptr)
        return false;

    juce::MemoryOutputStream text;
    document->writeTo (text);
    return AtomicFile::write (file, text.getData(), text.getDataSize());
}

bool PresetLibrary::isSafeName (const juce::String& name)
{
    return PresetFiles::isSafeName (name);
}

void PresetLibrary::installFactoryPresets()
{
    FactoryPresetInstaller::installMissingPresets();
}

void PresetLibrary::installFactoryPresetsInFolder() const
{
    FactoryPresetInstaller::installMissingPresetsInto (folder);
}

bool PresetLibrary::isFactoryPresetFile (const juce::File& file)
{
    // A .vstpreset file whose base name matches an embedded display name counts as factory,
    // whatever its contents or its folder.
    return file.hasFileExtension (factoryPresetExtension) && factoryPresetNames().contains (presetNameOf (file));
}

// Drops the last extension only, so "Big Hall.preset" is "Big Hall"; userPresets and
// isFactoryPresetFile both name files this way.
juce::String PresetLibrary::presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}
