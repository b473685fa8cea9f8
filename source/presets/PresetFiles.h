#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What the preset browser reads from disk and from its user. All of it comes
// from outside the program: files are read only when they are regular files
// no larger than any preset comes near, documents that no preset could be are
// refused before the XML parser sees them, and a typed name must stay a plain
// file name inside the preset folder.
class PresetFiles
{
public:
    static constexpr juce::int64 maxFileSize = 1024 * 1024;
    static constexpr const char* userPresetExtension = ".preset";
    static constexpr const char* factoryPresetExtension = ".vstpreset";

    // The user preset file as text (a byte-order mark is honoured).
    static std::optional<juce::String> readUserPreset (const juce::File&);

    // The state document inside a factory preset file (VstPresetFile).
    static std::optional<juce::String> readFactoryPreset (const juce::File&);

    // The document's root element, or nothing for text that is not XML or
    // that no preset could be (StateDocumentParser says which, among them
    // document types, and so entities, and more markup than a preset has).
    static std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text);

    // Whether a trimmed name can be the base name of a preset file: no path
    // separators, "..", leading dot, control characters or blank name, and
    // short enough for the file system.
    static bool isSafeName (const juce::String& name);

private:
    static std::optional<juce::MemoryBlock> readBounded (const juce::File&);
};
