// The module's LV2 entry point. It hands out the framework's plug-in
// descriptor with one change: a host that states its maximum block length as
// an option, without also listing the bounded-block-length feature, still
// gets an instance (lv2file is such a host). The option itself is the
// promise that no run() is longer, which is all the framework's
// instantiation wants the feature for. A host that states no maximum is
// refused as before. The build renames the framework's own entry point to
// frameworkLv2Descriptor so that this one can take its name.

#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <vector>

extern "C" const LV2_Descriptor* frameworkLv2Descriptor (uint32_t index);

namespace
{
const LV2_Feature* findFeature (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* feature = features; *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, uri) == 0)
            return *feature;
    return nullptr;
}

const void* featureData (const LV2_Feature* const* features, const char* uri)
{
    const auto* feature = findFeature (features, uri);
    return feature != nullptr ? feature->data : nullptr;
}

bool statesMaxBlockLength (const LV2_Feature* const* features)
{
    const auto* map = static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*> (featureData (features, LV2_OPTIONS__options));
    if (map == nullptr || options == nullptr)
        return false;

    const auto maxBlockLength = map->map (map->handle, LV2_BUF_SIZE__maxBlockLength);
    for (auto* option = options; option->key != 0; ++option)
        if (option->key == maxBlockLength && option->value != nullptr)
            return true;
    return false;
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    const auto* framework = frameworkLv2Descriptor (0);
    if (features == nullptr || findFeature (features, LV2_BUF_SIZE__boundedBlockLength) != nullptr || ! statesMaxBlockLength (features))
        return framework->instantiate (framework, sampleRate, bundlePath, features);

    static const LV2_Feature boundedBlockLength { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    std::vector<const LV2_Feature*> withBound;
    for (auto* const* feature = features; *feature != nullptr; ++feature)
        withBound.push_back (*feature);
    withBound.push_back (&boundedBlockLength);
    withBound.push_back (nullptr);
    return framework->instantiate (framework, sampleRate, bundlePath, withBound.data());
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    const auto* framework = frameworkLv2Descriptor (index);
    if (framework == nullptr)
        return nullptr;

    static const LV2_Descriptor descriptor = [framework]
    {
        auto copy = *framework;
        copy.instantiate = instantiate;
        return copy;
    }();
    return &descriptor;
}
