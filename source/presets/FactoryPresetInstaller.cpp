/*
 * Builds a list of the embedded resources whose names end in the factory preset extension, once,
 * and copies each into two per-user folders wherever no file by its name exists yet. PresetLibrary
 * uses the same list, so the display names made here are the names it looks up, loads and matches.
 */
#include "FactoryPresetInstaller.h"

#include "AtomicFile.h"
#include "PresetFiles.h"

#include "BinaryData.h"

#include <cstring>

namespace
{
constexpr const char* vendorFolderName = JucePlugin_Manufacturer;
constexpr const char* pluginFolderName = JucePlugin_Name;
constexpr size_t installBufferSize = 8192;
} // namespace

const FactoryPresetInstaller::FactoryPresets& FactoryPresetInstaller::factoryPresets()
{
    // A function-local static, so the resource list is built on the first call only, and C++ makes
    // that initialisation thread-safe.
    static const FactoryPresets presets = []
    {
        FactoryPresets embedded;
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            const juce::String fileName (BinaryData::originalFilenames[i]);
            if (! fileName.endsWith (PresetFiles::factoryPresetExtension))
                continue;

            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            // "Big_Hall.vstpreset" becomes "Big Hall": the extension's length is dropped first,
            // then underscores turn into blanks.
            embedded.push_back ({ fileName.dropLastCharacters ((int) std::strlen (PresetFiles::factoryPresetExtension))
                                      .replaceCharacter ('_', ' '),
                                  data, size });
        }
        return embedded;
    }();
    return presets;
}

juce::File FactoryPresetInstaller::factoryPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Audio")
        .getChildFile ("Presets")
        .getChildFile (vendorFolderName)
        .getChildFile (pluginFolderName);
}

juce::File FactoryPresetInstaller::browserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3")
        .getChildFile ("presets")
        .getChildFile (vendorFolderName)
        .getChildFile (pluginFolderName);
}

void FactoryPresetInstaller::installMissingPresets()
{
    installMissingPresetsInto (factoryPresetFolder());
    installMissingPresetsInto (browserPresetFolder());
}

void FactoryPresetInstaller::installMissingPresetsInto (const juce::File& folder)
{
    if (! folder.exists())
        folder.createDirectory();

    for (const auto& preset : factoryPresets())
    {
        const auto target = folder.getChildFile (preset.displayName + PresetFiles::factoryPresetExtension);
        // Only existence is checked, so an older or edited copy stays as it is, and a factory file
        // the user deleted or renamed is written again under its factory name.
        if (! target.exists())
            AtomicFile::write (target, preset.data, (size_t) preset.size, installBufferSize);
    }
}
