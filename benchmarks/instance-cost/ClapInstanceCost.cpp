/*
 * Times a CLAP host's start-up with one module, from dlopen to an activated first plug-in. The
 * host answers every extension query with null, and its other callbacks do nothing. A failed step
 * returns zero costs with a message.
 */
#include "ClapInstanceCost.h"

#include "CostStopwatch.h"
#include "abi/ClapCore.h"

#include <dlfcn.h>

namespace
{
const clap::host host {
    clap::abiVersion, nullptr, "lumaire-instance-cost", "", "", "1.0.0",
    [] (const clap::host*, const char*) -> const void* { return nullptr; },
    [] (const clap::host*) {},
    [] (const clap::host*) {},
    [] (const clap::host*) {},
};
} // namespace

InstanceCost ClapInstanceCost::measure (const std::string& modulePath)
{
    const CostStopwatch stopwatch;

    // RTLD_NOW resolves every symbol at open, so that work falls inside the timed span.
    auto* module = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return { 0, 0, 0, dlerror() };

    const auto* entry = static_cast<const clap::plugin_entry*> (dlsym (module, "clap_entry"));
    if (entry == nullptr || ! entry->init (modulePath.c_str()))
        return { 0, 0, 0, "no usable clap_entry" };

    const auto* factory = static_cast<const clap::plugin_factory*> (entry->get_factory (clap::pluginFactoryId));
    const auto* descriptor = factory != nullptr ? factory->get_plugin_descriptor (factory, 0) : nullptr;
    const auto* plugin = descriptor != nullptr ? factory->create_plugin (factory, &host, descriptor->id) : nullptr;
    if (plugin == nullptr || ! plugin->init (plugin) || ! plugin->activate (plugin, preparedSampleRate, 1, preparedBlockSize))
        return { 0, 0, 0, "the plug-in was not created, initialised and activated" };

    // Stopped before teardown, so deactivation, destruction, deinit and dlclose are not counted.
    auto cost = stopwatch.stop();

    plugin->deactivate (plugin);
    plugin->destroy (plugin);
    entry->deinit();
    dlclose (module);
    return cost;
}
