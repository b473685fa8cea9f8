#pragma once

#include <lv2/core/lv2.h>

#include <cstring>

// The features a host passes to an instance or an editor, looked up by URI.
namespace Lv2Features
{
inline const LV2_Feature* find (const LV2_Feature* const* features, const char* uri) noexcept
{
    if (features == nullptr)
        return nullptr;
    for (auto* const* feature = features; *feature != nullptr; ++feature)
        if ((*feature)->URI != nullptr && std::strcmp ((*feature)->URI, uri) == 0)
            return *feature;
    return nullptr;
}

inline bool has (const LV2_Feature* const* features, const char* uri) noexcept
{
    return find (features, uri) != nullptr;
}

// The feature's data, as the type the feature's URI defines for it.
template <typename Data>
Data* data (const LV2_Feature* const* features, const char* uri) noexcept
{
    const auto* feature = find (features, uri);
    return feature != nullptr ? static_cast<Data*> (feature->data) : nullptr;
}
} // namespace Lv2Features
