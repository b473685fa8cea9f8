#include "PresetLibrary.h"

#include "AtomicFile.h"
#include "PluginState.h"
#include "PresetFiles.h"
#include "StateDocumentParser.h"

namespace
{
const juce::Identifier idAttribute { "id" };
const juce::Identifier valueAttribute { "value" };

std::optional<juce::String> embeddedDocument (const juce::String& name)
{
    for (const auto& preset : PresetLibrary::factoryPresets())
        if (name == preset.displayName)
            return PresetFiles::documentInFactoryData (preset.data, (size_t) preset.size);
    return std::nullopt;
}

bool applyIfFound (juce::AudioProcessorValueTreeState& tree, const std::optional<juce::String>& text)
{
    if (! text.has_value())
        return false;
    PresetLibrary::applyDocument (tree, *text);
    return true;
}
} // namespace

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
    if (folder.isDirectory())
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + userPresetExtension))
            presets.push_back ({ file.getFileNameWithoutExtension(), file });
    return presets;
}

// A factory preset always loads: when its file in the folder is missing,
// unreadable or holds no document, the embedded copy gives the same values.
bool PresetLibrary::loadFactoryPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name) const
{
    auto text = PresetFiles::readFactoryPreset (folder.getChildFile (name + factoryPresetExtension));
    if (! text.has_value())
        text = embeddedDocument (name);
    return applyIfFound (tree, text);
}

bool PresetLibrary::loadUserPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name) const
{
    return applyIfFound (tree, PresetFiles::readUserPreset (folder.getChildFile (name + userPresetExtension)));
}

std::optional<juce::String> PresetLibrary::readPresetFile (const juce::File& file)
{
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
    return document != nullptr && document->getTagName().equalsIgnoreCase (PluginState::treeType);
}

bool PresetLibrary::loadEmbeddedFactoryPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name)
{
    return applyIfFound (tree, embeddedDocument (name));
}

void PresetLibrary::applyDocument (juce::AudioProcessorValueTreeState& tree, const juce::String& xmlText)
{
    const auto document = PresetFiles::parseDocument (xmlText);
    if (document == nullptr)
        return;

    if (document->getTagName() == PluginState::treeType)
        setParametersFrom (tree, *document);
    else if (document->getTagName().equalsIgnoreCase (tree.state.getType().toString()))
        PluginState::applyXml (tree, *document);
}

// Each value reaches the host as a knob turn does, inside a gesture, so that
// hosts record a preset load in their undo history and automation. A value
// that is not a finite number, or whose exponent is too long for the number
// reader, is skipped like an unknown ID: it would otherwise reach the engine.
void PresetLibrary::setParametersFrom (juce::AudioProcessorValueTreeState& tree, const juce::XmlElement& document)
{
    for (const auto* child : document.getChildIterator())
    {
        auto* parameter = tree.getParameter (child->getStringAttribute (idAttribute));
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

PresetLibrary::SaveResult PresetLibrary::saveUserPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name) const
{
    if (! isSafeName (name))
        return SaveResult::refusedName;

    if (! folder.exists())
        folder.createDirectory();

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
