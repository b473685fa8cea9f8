/*
 * Builds the module's preset-discovery factory: one provider, whose id is the plug-in id plus the
 * suffix. The host's calls come back through from(), which recovers the factory from the table
 * pointer, and create() hands a matching indexer to ClapPresetProvider.
 */
#include "ClapPresetDiscoveryFactory.h"

#include "ClapPresetProvider.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

ClapPresetDiscoveryFactory::ClapPresetDiscoveryFactory (const clap::plugin_descriptor& pluginToDescribe)
    : plugin (&pluginToDescribe),
      providerId (std::string (pluginToDescribe.id) + providerIdSuffix),
      providerName (std::string (pluginToDescribe.name) + " presets")
{
    // The descriptor points into providerId and providerName, so neither string may change after
    // construction.
    descriptor = { clap::abiVersion, providerId.c_str(), providerName.c_str(), pluginToDescribe.vendor };

    table.count = [] (const clap::preset_discovery_factory*) -> std::uint32_t { return 1; };
    table.get_descriptor = [] (const clap::preset_discovery_factory* f, std::uint32_t index)
    {
        return index == 0 ? &from (f).descriptor : nullptr;
    };
    table.create = [] (const clap::preset_discovery_factory* f, const clap::preset_discovery_indexer* indexer,
                       const char* id)
    {
        return from (f).create (indexer, id);
    };
}

const ClapPresetDiscoveryFactory& ClapPresetDiscoveryFactory::from (const clap::preset_discovery_factory* factory)
{
    // The cast holds only while table is the first member of a standard-layout class; the assert
    // stops any build that breaks this.
    static_assert (std::is_standard_layout_v<ClapPresetDiscoveryFactory> && offsetof (ClapPresetDiscoveryFactory, table) == 0);
    return *reinterpret_cast<const ClapPresetDiscoveryFactory*> (factory);
}

const clap::preset_discovery_provider* ClapPresetDiscoveryFactory::create (const clap::preset_discovery_indexer* indexer,
                                                                           const char* id) const
{
    // A missing indexer or id, another provider's id, or an incompatible indexer version yields
    // null.
    if (indexer == nullptr || id == nullptr || providerId != id || ! clap::isCompatible (indexer->clap_version))
        return nullptr;
    return ClapPresetProvider::create (*indexer, descriptor, *plugin);
}
