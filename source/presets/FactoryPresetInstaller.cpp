#include "FactoryPresetInstaller.h"

#include "AtomicFile.h"
#include "PresetFiles.h"

#include "BinaryData.h"

namespace
{
constexpr const char* vendorFolderName = JucePlugin_Manufacturer;
constexpr const char* pluginFolderName = JucePlugin_Name;
constexpr size_t installBufferSize = 8192;
} // namespace

const FactoryPresetInstaller::FactoryPresets& FactoryPresetInstaller::factoryPresets()
{
    static const FactoryPresets presets { {
        { "Ambient Wash", BinaryData::Ambient_Wash_vstpreset, BinaryData::Ambient_Wash_vstpresetSize },
        { "Guitar Starting Point", BinaryData::Guitar_Starting_Point_vstpreset, BinaryData::Guitar_Starting_Point_vstpresetSize },
        { "Long Verb", BinaryData::Long_Verb_vstpreset, BinaryData::Long_Verb_vstpresetSize },
        { "Sheltering Sky", BinaryData::Sheltering_Sky_vstpreset, BinaryData::Sheltering_Sky_vstpresetSize },
    } };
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
        const auto target = folder.getChildFile (juce::String (preset.displayName) + PresetFiles::factoryPresetExtension);
        if (! target.exists())
            AtomicFile::write (target, preset.data, (size_t) preset.size, installBufferSize);
    }
}
