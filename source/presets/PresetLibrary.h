#pragma once

#include "FactoryPresetInstaller.h"
#include "LoadedPreset.h"
#include "PresetFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Every road a preset takes: the factory presets embedded in the module and
// the user's preset files in one folder (the browser's), listed, read and
// applied to a parameter tree, saved, and the factory files installed.
// Anything read comes from outside the program and is checked on the way in
// (PresetFiles, StateDocumentParser); a bad file applies nothing and reports
// nothing. Message thread, or whichever thread owns the tree's other writers.
class PresetLibrary
{
public:
    using FactoryPreset = FactoryPresetInstaller::FactoryPreset;
    using FactoryPresets = FactoryPresetInstaller::FactoryPresets;

    struct UserPreset
    {
        juce::String name; // the file name without its last extension
        juce::File file;
    };

    static constexpr const char* userPresetExtension = PresetFiles::userPresetExtension;
    static constexpr const char* factoryPresetExtension = PresetFiles::factoryPresetExtension;

    // A library on the browser's folder (~/.vst3/presets/<vendor>/<plug-in>).
    PresetLibrary();
    explicit PresetLibrary (const juce::File& folder);

    const juce::File& getFolder() const noexcept { return folder; }

    // The four embedded factory presets, their names and data.
    static const FactoryPresets& factoryPresets();
    static juce::StringArray factoryPresetNames();

    // The regular files named "*.preset" in the folder (not in sub-folders),
    // in the order the directory listing gives them; none when the folder
    // does not exist.
    std::vector<UserPreset> userPresets() const;

    // Loading, as a click on the browser's row does. A factory preset reads
    // the folder's "<name>.vstpreset" and, when that file is missing,
    // unreadable or holds no document, the embedded copy; a user preset reads
    // "<name>.preset". Each returns whether a document was found to apply.
    bool loadFactoryPreset (juce::AudioProcessorValueTreeState&, const juce::String& name) const;
    bool loadUserPreset (juce::AudioProcessorValueTreeState&, const juce::String& name) const;

    // A preset file by its path: ".vstpreset" files are read as factory
    // files, anything else as a user preset.
    static bool loadPresetFile (juce::AudioProcessorValueTreeState&, const juce::File&);

    // Whether `file` holds a document that loadPresetFile would apply: read
    // as loadPresetFile reads it, parsed, and with a root that applies.
    // Hosts' preset indexers ask this of every file they list.
    static bool holdsPreset (const juce::File&);

    // The embedded copy only, whatever the folders hold.
    static bool loadEmbeddedFactoryPreset (juce::AudioProcessorValueTreeState&, const juce::String& name);

    // The preset whose values the tree holds now, factory presets first,
    // each read as a load reads it: what a host loaded when it restored
    // settings rather than loading a preset by name. A preset counts only
    // where loading it would give every parameter the value it has, and
    // gives each one a value (a document naming only some parameters
    // changes only those, so it is no set of settings of its own).
    std::optional<LoadedPreset::Preset> findPresetHolding (const juce::AudioProcessorValueTreeState&) const;

    // The state document of an embedded factory preset; null for a name
    // that is none.
    static std::unique_ptr<juce::XmlElement> embeddedFactoryDocument (const juce::String& name);

    // Applies a state document: a "Parameters" root sets the parameters it
    // names, each as a knob turn would; a root differing from the tree's type
    // only in letter case replaces the whole state; anything else is ignored.
    static void applyDocument (juce::AudioProcessorValueTreeState&, const juce::String& xmlText);

    // Saves the current values as "<name>.preset" in the folder (created when
    // missing), replacing a file of that name whole or not at all. The name
    // is used as given; one that is not a plain, safe file name is refused.
    enum class SaveResult { saved, refusedName, notWritten };
    SaveResult saveUserPreset (juce::AudioProcessorValueTreeState&, const juce::String& name) const;

    // Writes the current values to `file` as a user preset file.
    static bool writeUserPresetFile (juce::AudioProcessorValueTreeState&, const juce::File& file);

    static bool isSafeName (const juce::String& name);

    // Puts missing factory preset files into the factory preset folder and
    // the browser's folder; what exists is never touched.
    static void installFactoryPresets();

    // Puts missing factory preset files into this library's folder, which it
    // creates when missing.
    void installFactoryPresetsInFolder() const;

    // Whether a file is one of the factory presets' ".vstpreset" files, by
    // its name; and the name of the preset a file holds, as lists show it.
    static bool isFactoryPresetFile (const juce::File&);
    static juce::String presetNameOf (const juce::File&);

private:
    // The document in a preset file: ".vstpreset" files are read as factory
    // files, anything else as a user preset.
    static std::optional<juce::String> readPresetFile (const juce::File&);
    static void setParametersFrom (juce::AudioProcessorValueTreeState&, const juce::XmlElement& document);
    std::optional<juce::String> readFactoryDocument (const juce::String& name) const;
    static bool wouldLeaveAsItIs (const juce::AudioProcessorValueTreeState&, const juce::String& xmlText);

    juce::File folder;
};
