#pragma once

#include "LoadedPreset.h"
#include "PresetLibrary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// Loads a preset for a host's preset browser: a preset file by its path, as
// the preset-discovery factory lists them (ClapPresetProvider), or one of
// the plug-in's own factory presets by its name as the load key. The
// parameters take exactly the values a click in the plug-in's own browser
// gives them, each as a knob turn, so the host hears of every change, and
// the record of the loaded preset names it, so the preset column shows it.
// Main thread.
class ClapPresetLoad
{
public:
    // The reason a load failed, empty when it succeeded.
    static juce::String load (juce::AudioProcessorValueTreeState& tree, LoadedPreset& loaded, std::uint32_t locationKind,
                              const char* location, const char* loadKey);

private:
    static void reportLoadedFile (const PresetLibrary& library, const juce::File& file, LoadedPreset& loaded);
};
