#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Puts the embedded factory presets on disk where hosts and the preset
// browser look for them. A file that already exists (or anything else at its
// path) is never touched, so a user's edits survive; every failure is ignored.
class FactoryPresetInstaller
{
public:
    struct FactoryPreset
    {
        const char* displayName;
        const char* data;
        int size;
    };

    static const std::array<FactoryPreset, 4>& factoryPresets();

    // <user application data>/Audio/Presets/Farrowgate Plugins/Lumaire Verb
    static juce::File factoryPresetFolder();

    // ~/.vst3/presets/Farrowgate Plugins/Lumaire Verb, which the preset
    // browser lists and where VST 3 hosts look for a plug-in's presets.
    static juce::File browserPresetFolder();

    // Installs into both folders.
    static void installMissingPresets();

    static void installMissingPresetsInto (const juce::File& folder);
};
