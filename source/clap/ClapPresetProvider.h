#pragma once

#include "abi/ClapPresetDiscovery.h"

#include <juce_core/juce_core.h>

// What a host's preset indexer learns of the plug-in's presets: the folder
// the plug-in's own browser lists (PresetLibrary), with the four factory
// presets as the ".vstpreset" files every instance installs there and the
// user's presets as ".preset" files. init() declares the two file types and
// the folder, made (with the factory files in it) when it is missing, so
// that a preset saved there later is found at the next crawl. get_metadata()
// names the preset in one file. Everything is read as the plug-in's own
// browser reads it. Not thread-safe, as the format allows: an indexer uses
// one provider from one thread.
//
// The factory presets are files here, not presets inside the module under
// load keys: an indexer is then asked about one preset at a time. That is
// what clap-validator 0.4.1 can take; its metadata receiver waits forever
// on its own lock when a second preset with a load key begins.
class ClapPresetProvider
{
public:
    static const clap::preset_discovery_provider* create (const clap::preset_discovery_indexer& indexer,
                                                          const clap::preset_discovery_provider_descriptor& descriptor,
                                                          const clap::plugin_descriptor& plugin);

    static constexpr const char* locationName = "Presets";

private:
    ClapPresetProvider (const clap::preset_discovery_indexer& indexer,
                        const clap::preset_discovery_provider_descriptor& descriptor, const clap::plugin_descriptor& plugin);

    static ClapPresetProvider& from (const clap::preset_discovery_provider* provider);

    bool init();
    bool declareFileTypes() const;
    bool describe (std::uint32_t kind, const char* location, const clap::preset_discovery_metadata_receiver& receiver) const;
    bool describeFile (const juce::File& file, const clap::preset_discovery_metadata_receiver& receiver) const;

    clap::preset_discovery_provider table {};
    const clap::preset_discovery_indexer* indexer;
    const clap::plugin_descriptor* plugin;
    juce::String folderPath;
};
