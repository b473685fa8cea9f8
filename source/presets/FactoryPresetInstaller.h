#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Puts the embedded factory presets on disk where hosts and the preset
// browser look for them. A file that already exists (or anything else at its
// path) is never touched, so a user's edits survive; every failure is ignored.
class FactoryPresetInstaller
{
public:
    struct FactoryPreset
    {
        juce::String displayName;
        const char* data;
        int size;
    };

    // The embedded ".vstpreset" resources, in the order the build embedded
    // them (LUMAIRE_FACTORY_PRESETS), each named by its file name with
    // blanks for underscores.
    using FactoryPresets = std::vector<FactoryPreset>;
    static const FactoryPresets& factoryPresets();

    // <user application data>/Audio/Presets/<vendor>/<plug-in>
    static juce::File factoryPresetFolder();

    // ~/.vst3/presets/<vendor>/<plug-in>, which the preset
    // browser lists and where VST 3 hosts look for a plug-in's presets.
    static juce::File browserPresetFolder();

    // Installs into both folders.
    static void installMissingPresets();

    static void installMissingPresetsInto (const juce::File& folder);
};
