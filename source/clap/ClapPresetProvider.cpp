#include "ClapPresetProvider.h"

#include "PresetLibrary.h"

#include <string>

namespace
{
constexpr const char* pluginAbi = "clap";
constexpr std::int32_t noSystemError = 0;

// The format wants extensions without their dot.
const char* withoutDot (const char* extension) { return extension[0] == '.' ? extension + 1 : extension; }
} // namespace

const clap::preset_discovery_provider* ClapPresetProvider::create (const clap::preset_discovery_indexer& indexer,
                                                                   const clap::preset_discovery_provider_descriptor& descriptor,
                                                                   const clap::plugin_descriptor& plugin)
{
    return &(new ClapPresetProvider (indexer, descriptor, plugin))->table;
}

ClapPresetProvider::ClapPresetProvider (const clap::preset_discovery_indexer& indexerToUse,
                                        const clap::preset_discovery_provider_descriptor& descriptor,
                                        const clap::plugin_descriptor& pluginToDescribe)
    : indexer (&indexerToUse), plugin (&pluginToDescribe)
{
    table.desc = &descriptor;
    table.provider_data = this;
    table.init = [] (const clap::preset_discovery_provider* p) { return from (p).init(); };
    table.destroy = [] (const clap::preset_discovery_provider* p) { delete &from (p); };
    table.get_metadata = [] (const clap::preset_discovery_provider* p, std::uint32_t kind, const char* location,
                             const clap::preset_discovery_metadata_receiver* receiver)
    {
        return receiver != nullptr && from (p).describe (kind, location, *receiver);
    };
    table.get_extension = [] (const clap::preset_discovery_provider*, const char*) -> const void* { return nullptr; };
}

ClapPresetProvider& ClapPresetProvider::from (const clap::preset_discovery_provider* provider)
{
    return *static_cast<ClapPresetProvider*> (provider->provider_data);
}

// Hosts index before they make an instance, and may keep what one init
// declared for good; an indexer also refuses a folder that is not there. So
// the folder and the factory files are put in place now, as every instance
// of the plug-in puts them. Without a folder there is nothing to declare.
bool ClapPresetProvider::init()
{
    if (! declareFileTypes())
        return false;

    const PresetLibrary library;
    library.installFactoryPresetsInFolder();
    const auto& folder = library.getFolder();
    if (! folder.isDirectory())
        return true;

    folderPath = folder.getFullPathName();
    const clap::preset_discovery_location location {
        clap::PRESET_DISCOVERY_IS_USER_CONTENT, locationName, clap::PRESET_DISCOVERY_LOCATION_FILE, folderPath.toRawUTF8()
    };
    return indexer->declare_location (indexer, &location);
}

bool ClapPresetProvider::declareFileTypes() const
{
    const auto userPresetsName = std::string (plugin->name) + " preset";
    const clap::preset_discovery_filetype userPresets { userPresetsName.c_str(), nullptr,
                                                        withoutDot (PresetLibrary::userPresetExtension) };
    const clap::preset_discovery_filetype factoryPresets { "VST 3 preset", nullptr,
                                                           withoutDot (PresetLibrary::factoryPresetExtension) };
    return indexer->declare_filetype (indexer, &userPresets) && indexer->declare_filetype (indexer, &factoryPresets);
}

bool ClapPresetProvider::describe (std::uint32_t kind, const char* location,
                                   const clap::preset_discovery_metadata_receiver& receiver) const
{
    if (kind != clap::PRESET_DISCOVERY_LOCATION_FILE || location == nullptr || ! juce::File::isAbsolutePath (location))
        return false;
    return describeFile (juce::File (juce::String::fromUTF8 (location)), receiver);
}

// A preset is named as the browser names it, by its file name without the
// extension; the four factory files are factory content, everything else
// the user's. A file that does not hold a preset is reported, not listed.
bool ClapPresetProvider::describeFile (const juce::File& file, const clap::preset_discovery_metadata_receiver& receiver) const
{
    if (! PresetLibrary::holdsPreset (file))
    {
        receiver.on_error (&receiver, noSystemError,
                           ("Not a " + juce::String (plugin->name) + " preset: " + file.getFullPathName()).toRawUTF8());
        return false;
    }

    if (! receiver.begin_preset (&receiver, PresetLibrary::presetNameOf (file).toRawUTF8(), nullptr))
        return true; // the indexer wants no more

    const clap::universal_plugin_id id { pluginAbi, plugin->id };
    receiver.add_plugin_id (&receiver, &id);
    if (PresetLibrary::isFactoryPresetFile (file))
    {
        receiver.set_flags (&receiver, clap::PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        receiver.add_creator (&receiver, plugin->vendor);
    }
    else
    {
        receiver.set_flags (&receiver, clap::PRESET_DISCOVERY_IS_USER_CONTENT);
    }
    return true;
}
