#include "ClapPresetLoad.h"

#include "PresetLibrary.h"
#include "abi/ClapPresetDiscovery.h"

juce::String ClapPresetLoad::load (juce::AudioProcessorValueTreeState& tree, LoadedPreset& loaded, std::uint32_t locationKind,
                                   const char* location, const char* loadKey)
{
    const PresetLibrary library;

    if (locationKind == clap::PRESET_DISCOVERY_LOCATION_PLUGIN)
    {
        const auto name = loadKey != nullptr ? juce::String::fromUTF8 (loadKey) : juce::String();
        if (! PresetLibrary::factoryPresetNames().contains (name))
            return "No factory preset of that name";
        // As the browser's factory row: the folder's file when it holds the
        // preset, else the embedded copy.
        library.loadFactoryPreset (tree, name);
        loaded.presetLoaded ({ name, true });
        return {};
    }

    if (locationKind == clap::PRESET_DISCOVERY_LOCATION_FILE && location != nullptr && juce::File::isAbsolutePath (location))
    {
        const juce::File file (juce::String::fromUTF8 (location));
        if (! PresetLibrary::holdsPreset (file))
            return "Not a preset file";
        PresetLibrary::loadPresetFile (tree, file);
        reportLoadedFile (library, file, loaded);
        return {};
    }

    return "No preset at that location";
}

// A file of the browser's folder is one of its rows; any other is known to
// the preset column only by its values.
void ClapPresetLoad::reportLoadedFile (const PresetLibrary& library, const juce::File& file, LoadedPreset& loaded)
{
    const bool isFactory = PresetLibrary::isFactoryPresetFile (file);
    if (file.getParentDirectory() == library.getFolder() && (isFactory || file.hasFileExtension (PresetLibrary::userPresetExtension)))
        loaded.presetLoaded ({ PresetLibrary::presetNameOf (file), isFactory });
    else
        loaded.settingsRestored();
}
