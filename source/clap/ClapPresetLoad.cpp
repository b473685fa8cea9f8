#include "ClapPresetLoad.h"

#include "PresetLibrary.h"
#include "abi/ClapPresetDiscovery.h"

juce::String ClapPresetLoad::load (juce::AudioProcessorValueTreeState& tree, std::uint32_t locationKind, const char* location,
                                   const char* loadKey)
{
    if (locationKind == clap::PRESET_DISCOVERY_LOCATION_PLUGIN)
    {
        if (loadKey == nullptr || ! PresetLibrary::factoryPresetNames().contains (juce::String::fromUTF8 (loadKey)))
            return "No factory preset of that name";
        // As the browser's factory row: the folder's file when it holds the
        // preset, else the embedded copy.
        PresetLibrary().loadFactoryPreset (tree, juce::String::fromUTF8 (loadKey));
        return {};
    }

    if (locationKind == clap::PRESET_DISCOVERY_LOCATION_FILE && location != nullptr && juce::File::isAbsolutePath (location))
    {
        const juce::File file (juce::String::fromUTF8 (location));
        if (! PresetLibrary::holdsPreset (file))
            return "Not a preset file";
        PresetLibrary::loadPresetFile (tree, file);
        return {};
    }

    return "No preset at that location";
}
