/*
 * Finds the binary through the bundle's manifest, then builds the URID map, options and features a
 * host passes. It times the opening of the binary, the descriptor search, instantiation and
 * activation. The feature data live on this function's stack and are torn down with it.
 */
#include "Lv2InstanceCost.h"

#include "CostStopwatch.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Numbers each distinct URI by its 1-based place in the list, found by linear search. The first
// URI mapped gets 1, a new one gets the next number, a repeated one gets its earlier number, and 0
// never comes back.
struct UridMap
{
    std::vector<std::string> uris;

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<UridMap*> (handle);
        for (size_t i = 0; i < self.uris.size(); ++i)
            if (self.uris[i] == uri)
                return (LV2_URID) (i + 1);
        self.uris.emplace_back (uri);
        return (LV2_URID) self.uris.size();
    }
};
// A relative URI names the file with its reserved characters escaped
// ("%20" for a blank).
std::string withoutPercentEncoding (const std::string& uri)
{
    std::string path;
    for (size_t i = 0; i < uri.size(); ++i)
    {
        // A "%" is read with the next two characters as hex and replaced by that byte, so
        // "my%20file.so" becomes "my file.so".
        if (uri[i] == '%' && i + 2 < uri.size())
        {
            path += (char) std::stoi (uri.substr (i + 1, 2), nullptr, 16);
            i += 2;
        }
        else
            path += uri[i];
    }
    return path;
}
} // namespace

// The manifest's statement about the plug-in names its binary:
// <uri> ... lv2:binary <file.so> .
std::string Lv2InstanceCost::binaryFor (const std::string& bundle, const std::string& uri)
{
    // This is a plain text search rather than a parse. It finds the first "<uri>", the first
    // lv2:binary after it, then the first <...> after that; if any of these is missing, the result
    // is an empty path.
    std::ifstream in (bundle + "/manifest.ttl");
    const std::string manifest ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    const auto subject = manifest.find ("<" + uri + ">");
    const auto binary = subject == std::string::npos ? subject : manifest.find ("lv2:binary", subject);
    const auto start = binary == std::string::npos ? binary : manifest.find ('<', binary);
    const auto end = start == std::string::npos ? start : manifest.find ('>', start);
    if (end == std::string::npos)
        return {};
    return bundle + "/" + withoutPercentEncoding (manifest.substr (start + 1, end - start - 1));
}

InstanceCost Lv2InstanceCost::measure (const std::string& bundle, const std::string& uri)
{
    const auto binary = binaryFor (bundle, uri);
    if (binary.empty())
        return { 0, 0, 0, "the manifest names no binary for " + uri };

    UridMap uridMap;
    LV2_URID_Map map { &uridMap, UridMap::map };
    const auto maxBlock = (int32_t) preparedBlockSize;
    const auto rate = (float) preparedSampleRate;
    // Maximum and nominal block length both point at maxBlock, and the list ends with an entry
    // whose key and value are empty.
    const LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, UridMap::map (&uridMap, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
          UridMap::map (&uridMap, LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, UridMap::map (&uridMap, LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t),
          UridMap::map (&uridMap, LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, UridMap::map (&uridMap, LV2_PARAMETERS__sampleRate), sizeof (float),
          UridMap::map (&uridMap, LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &map };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature boundedBlockFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] { &mapFeature, &optionsFeature, &boundedBlockFeature, nullptr };

    // Timing starts after the manifest is read and the features are built.
    const CostStopwatch stopwatch;

    auto* module = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return { 0, 0, 0, dlerror() };

    const auto entry = reinterpret_cast<LV2_Descriptor_Function> (dlsym (module, "lv2_descriptor"));
    const LV2_Descriptor* descriptor = nullptr;
    // Asks for descriptor 0, 1, 2 and so on until a null or the wanted URI; a missing entry point
    // leaves descriptor null.
    for (uint32_t i = 0; entry != nullptr && (descriptor = entry (i)) != nullptr; ++i)
        if (uri == descriptor->URI)
            break;
    if (descriptor == nullptr)
        return { 0, 0, 0, binary + " does not describe " + uri };

    auto* handle = descriptor->instantiate (descriptor, preparedSampleRate, (bundle + "/").c_str(), features);
    if (handle == nullptr)
        return { 0, 0, 0, "the plug-in did not instantiate" };
    // activate and deactivate are optional, so each is called only when present.
    if (descriptor->activate != nullptr)
        descriptor->activate (handle);

    auto cost = stopwatch.stop();

    if (descriptor->deactivate != nullptr)
        descriptor->deactivate (handle);
    descriptor->cleanup (handle);
    dlclose (module);
    return cost;
}
