// The module's one exported symbol: the entry a CLAP host reads, its plug-in
// factory and the descriptor of the one plug-in it offers, and the factory
// through which hosts' preset browsers find the plug-in's presets.

#include "ClapModule.h"
#include "ClapPluginInstance.h"
#include "ClapPresetDiscoveryFactory.h"

#include <cstring>

namespace
{
const char* const features[] { "audio-effect", nullptr };

const clap::plugin_descriptor descriptor {
    clap::abiVersion,
    LUMAIRE_CLAP_ID,
    JucePlugin_Name,
    JucePlugin_Manufacturer,
    "",
    LUMAIRE_VENDOR_WEB_ADDRESS,
    LUMAIRE_VENDOR_WEB_ADDRESS,
    JucePlugin_VersionString,
    JucePlugin_Desc,
    features,
};

const clap::plugin* createPlugin (const clap::plugin_factory*, const clap::host* host, const char* pluginId)
{
    if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, descriptor.id) != 0
        || ! clap::isCompatible (host->clap_version) || ! ClapModule::isInitialised())
        return nullptr;

    return ClapPluginInstance::create (*host, descriptor);
}

const clap::plugin_factory factory {
    [] (const clap::plugin_factory*) -> std::uint32_t { return 1; },
    [] (const clap::plugin_factory*, std::uint32_t index) { return index == 0 ? &descriptor : nullptr; },
    createPlugin,
};

const ClapPresetDiscoveryFactory presetDiscovery { descriptor };

const void* getFactory (const char* factoryId)
{
    if (factoryId == nullptr)
        return nullptr;
    const auto is = [factoryId] (const char* id) { return std::strcmp (factoryId, id) == 0; };
    if (is (clap::pluginFactoryId))
        return &factory;
    if (is (clap::presetDiscoveryFactoryId) || is (clap::presetDiscoveryFactoryDraftId))
        return presetDiscovery.get();
    return nullptr;
}
} // namespace

extern "C" __attribute__ ((visibility ("default"))) const clap::plugin_entry clap_entry {
    clap::abiVersion,
    [] (const char*) { return ClapModule::init(); },
    [] { ClapModule::deinit(); },
    getFactory,
};
