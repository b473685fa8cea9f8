#pragma once

// The preset-discovery factory of CLAP 1.2.7: the module lists its presets
// to a host's indexer (the host's preset browser) through providers, and
// describes each preset to the indexer's metadata receiver. Loading one is
// the preset-load extension (ClapExtensions.h). Plain C layouts, as in
// ClapCore.h.

#include "ClapCore.h"

namespace clap
{
// Hosts from before the factory was final ask for the draft id.
inline constexpr const char* presetDiscoveryFactoryId = "clap.preset-discovery-factory/2";
inline constexpr const char* presetDiscoveryFactoryDraftId = "clap.preset-discovery-factory/draft-2";

using timestamp = std::uint64_t; // seconds since the Unix epoch
inline constexpr timestamp timestampUnknown = 0;

enum : std::uint32_t
{
    PRESET_DISCOVERY_LOCATION_FILE = 0,   // location: a file or folder path
    PRESET_DISCOVERY_LOCATION_PLUGIN = 1, // inside the module itself; location is null
};

enum : std::uint32_t
{
    PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1u << 0,
    PRESET_DISCOVERY_IS_USER_CONTENT = 1u << 1,
    PRESET_DISCOVERY_IS_DEMO_CONTENT = 1u << 2,
    PRESET_DISCOVERY_IS_FAVORITE = 1u << 3,
};

// A plug-in of some format: for CLAP the abi "clap" and the descriptor's id.
struct universal_plugin_id
{
    const char* abi;
    const char* id;
};

// The host's side: what one preset file (or the module) holds, preset by
// preset. Every preset starts with begin_preset; the calls after it describe
// that preset. begin_preset returning false means: stop.
struct preset_discovery_metadata_receiver
{
    void* receiver_data;
    void (*on_error) (const preset_discovery_metadata_receiver*, std::int32_t osError, const char* message);
    bool (*begin_preset) (const preset_discovery_metadata_receiver*, const char* name, const char* loadKey);
    void (*add_plugin_id) (const preset_discovery_metadata_receiver*, const universal_plugin_id*);
    void (*set_soundpack_id) (const preset_discovery_metadata_receiver*, const char* soundpackId);
    void (*set_flags) (const preset_discovery_metadata_receiver*, std::uint32_t flags);
    void (*add_creator) (const preset_discovery_metadata_receiver*, const char* creator);
    void (*set_description) (const preset_discovery_metadata_receiver*, const char* description);
    void (*set_timestamps) (const preset_discovery_metadata_receiver*, timestamp creation, timestamp modification);
    void (*add_feature) (const preset_discovery_metadata_receiver*, const char* feature);
    void (*add_extra_info) (const preset_discovery_metadata_receiver*, const char* key, const char* value);
};

struct preset_discovery_filetype
{
    const char* name;
    const char* description;    // may be null
    const char* file_extension; // without the dot
};

struct preset_discovery_location
{
    std::uint32_t flags;
    const char* name;
    std::uint32_t kind;
    const char* location; // null for PRESET_DISCOVERY_LOCATION_PLUGIN
};

struct preset_discovery_soundpack
{
    std::uint32_t flags;
    const char* id;
    const char* name;
    const char* description;
    const char* homepage_url;
    const char* vendor;
    const char* image_path;
    timestamp release_timestamp;
};

struct preset_discovery_provider_descriptor
{
    clap::version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
};

struct preset_discovery_provider
{
    const preset_discovery_provider_descriptor* desc;
    void* provider_data;
    bool (*init) (const preset_discovery_provider*);
    void (*destroy) (const preset_discovery_provider*);
    bool (*get_metadata) (const preset_discovery_provider*, std::uint32_t locationKind, const char* location,
                          const preset_discovery_metadata_receiver*);
    const void* (*get_extension) (const preset_discovery_provider*, const char* extensionId);
};

// The host's side: a provider declares its file types and locations here
// from its init, and only then.
struct preset_discovery_indexer
{
    clap::version clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexer_data;
    bool (*declare_filetype) (const preset_discovery_indexer*, const preset_discovery_filetype*);
    bool (*declare_location) (const preset_discovery_indexer*, const preset_discovery_location*);
    bool (*declare_soundpack) (const preset_discovery_indexer*, const preset_discovery_soundpack*);
    const void* (*get_extension) (const preset_discovery_indexer*, const char* extensionId);
};

struct preset_discovery_factory
{
    std::uint32_t (*count) (const preset_discovery_factory*);
    const preset_discovery_provider_descriptor* (*get_descriptor) (const preset_discovery_factory*, std::uint32_t index);
    const preset_discovery_provider* (*create) (const preset_discovery_factory*, const preset_discovery_indexer*,
                                                const char* providerId);
};
} // namespace clap
