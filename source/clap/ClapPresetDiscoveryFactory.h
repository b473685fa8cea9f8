#pragma once

#include "abi/ClapPresetDiscovery.h"

#include <string>

// The module's preset-discovery factory: one provider, which shows a host's
// preset browser the plug-in's four factory presets and the user's presets,
// as the files in the plug-in's own browser's folder (ClapPresetProvider). The
// factory holds no state of its own after construction, so every thread may
// use it at once, as hosts do when they index in the background.
class ClapPresetDiscoveryFactory
{
public:
    explicit ClapPresetDiscoveryFactory (const clap::plugin_descriptor& plugin);

    ClapPresetDiscoveryFactory (const ClapPresetDiscoveryFactory&) = delete;
    ClapPresetDiscoveryFactory& operator= (const ClapPresetDiscoveryFactory&) = delete;

    const clap::preset_discovery_factory* get() const noexcept { return &table; }

    static constexpr const char* providerIdSuffix = ".presets";

private:
    static const ClapPresetDiscoveryFactory& from (const clap::preset_discovery_factory* factory);
    const clap::preset_discovery_provider* create (const clap::preset_discovery_indexer* indexer,
                                                   const char* providerId) const;

    // First, so that the table's address is the factory's.
    clap::preset_discovery_factory table {};
    const clap::plugin_descriptor* plugin;
    std::string providerId, providerName;
    clap::preset_discovery_provider_descriptor descriptor {};
};
