/*
 * Fills the host's parameter table with lambdas that reach the instance through from() and hand
 * each call to its parameter map, except the flush, which the instance itself runs.
 */
#include "ClapParamsExtension.h"

#include "ClapPluginInstance.h"

// The count is ClapParameterMap::count, the table's parameters plus the host's bypass.
const clap::plugin_params ClapParamsExtension::params {
    [] (const clap::plugin*) -> std::uint32_t { return ClapParameterMap::count; },
    [] (const clap::plugin* p, std::uint32_t index, clap::param_info* info)
    {
        // A null out-pointer from the host fails here, before the map is asked.
        return info != nullptr && ClapPluginInstance::from (p).parameterMap->getInfo (index, *info);
    },
    [] (const clap::plugin* p, clap::id id, double* value)
    {
        return value != nullptr && ClapPluginInstance::from (p).parameterMap->getValue (id, *value);
    },
    [] (const clap::plugin* p, clap::id id, double value, char* display, std::uint32_t size)
    {
        return ClapPluginInstance::from (p).parameterMap->valueToText (id, value, display, size);
    },
    [] (const clap::plugin* p, clap::id id, const char* display, double* value)
    {
        return value != nullptr && ClapPluginInstance::from (p).parameterMap->textToValue (id, display, *value);
    },
    [] (const clap::plugin* p, const clap::input_events* in, const clap::output_events* out)
    {
        ClapPluginInstance::from (p).flushParameters (in, out);
    },
};
