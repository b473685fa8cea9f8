/*
 * Stands in for a host's preset indexer. It fills a preset-discovery indexer table and a metadata
 * receiver table with capture-less lambdas, and points each table's data field at this object.
 * Each callback casts back to the object through self or receiving and appends what the provider
 * hands over to the public vectors. begin_preset opens a new Preset, and each later metadata call
 * writes into the newest one through current. Soundpack declarations are refused, while soundpack
 * ids, timestamps and extra info are accepted and dropped.
 */
#pragma once

#include "abi/ClapPresetDiscovery.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A host's preset indexer as the preset-discovery factory meets it: it keeps
// the file types and locations a provider declares, and, as the metadata
// receiver, every preset a provider describes.
class TestPresetIndexer
{
public:
    struct Location
    {
        std::uint32_t flags;
        std::string name;
        std::uint32_t kind;
        std::string location; // empty for the plug-in's own set
        // Tells a null location (false) apart from an empty string, since location itself reads
        // empty in both cases.
        bool hasLocation;
    };

    struct Preset
    {
        std::string name, loadKey;
        std::vector<std::pair<std::string, std::string>> pluginIds; // abi, id
        std::uint32_t flags = 0;
        // Distinguishes set_flags(0) from no set_flags call at all, since flags reads 0 either
        // way.
        bool flagsSet = false;
        std::vector<std::string> creators, features;
        std::string description;
    };

    TestPresetIndexer()
    {
        indexer.clap_version = clap::abiVersion;
        indexer.name = "Lumaire test indexer";
        indexer.vendor = "";
        indexer.url = "";
        indexer.version = "1.0";
        // The callbacks find this object only through this pointer, so it must stay at one address
        // while a provider holds the tables; with copying deleted, no copy can carry tables that
        // point back at the original.
        indexer.indexer_data = this;
        indexer.declare_filetype = [] (const clap::preset_discovery_indexer* i, const clap::preset_discovery_filetype* type)
        {
            // A filetype without a name is refused with false and nothing is recorded. Only the
            // extension is kept, so two filetypes with the same extension leave two equal entries.
            if (type == nullptr || type->name == nullptr)
                return false;
            self (i).fileExtensions.push_back (type->file_extension != nullptr ? type->file_extension : "");
            return true;
        };
        indexer.declare_location = [] (const clap::preset_discovery_indexer* i, const clap::preset_discovery_location* l)
        {
            if (l == nullptr || l->name == nullptr)
                return false;
            self (i).locations.push_back ({ l->flags, l->name, l->kind, l->location != nullptr ? l->location : "",
                                            l->location != nullptr });
            return true;
        };
        // Returns false for every soundpack, so a provider sees each declaration refused and
        // nothing is stored.
        indexer.declare_soundpack = [] (const clap::preset_discovery_indexer*, const clap::preset_discovery_soundpack*)
        {
            return false;
        };
        // Offers no extensions: every query gets nullptr.
        indexer.get_extension = [] (const clap::preset_discovery_indexer*, const char*) -> const void* { return nullptr; };

        receiver.receiver_data = this;
        receiver.on_error = [] (const clap::preset_discovery_metadata_receiver* r, std::int32_t, const char* message)
        {
            receiving (r).errors.push_back (message != nullptr ? message : "");
        };
        receiver.begin_preset = [] (const clap::preset_discovery_metadata_receiver* r, const char* name, const char* key)
        {
            // Always accepts, appending a fresh Preset with empty ids, lists and description; all
            // metadata that follows attaches to it until the next begin_preset.
            receiving (r).presets.push_back ({ name != nullptr ? name : "", key != nullptr ? key : "", {}, 0, false, {}, {}, {} });
            return true;
        };
        receiver.add_plugin_id = [] (const clap::preset_discovery_metadata_receiver* r, const clap::universal_plugin_id* id)
        {
            current (r).pluginIds.emplace_back (id->abi, id->id);
        };
        receiver.set_soundpack_id = [] (const clap::preset_discovery_metadata_receiver*, const char*) {};
        receiver.set_flags = [] (const clap::preset_discovery_metadata_receiver* r, std::uint32_t flags)
        {
            current (r).flags = flags;
            current (r).flagsSet = true;
        };
        receiver.add_creator = [] (const clap::preset_discovery_metadata_receiver* r, const char* creator)
        {
            current (r).creators.push_back (creator);
        };
        receiver.set_description = [] (const clap::preset_discovery_metadata_receiver* r, const char* description)
        {
            current (r).description = description;
        };
        receiver.set_timestamps = [] (const clap::preset_discovery_metadata_receiver*, clap::timestamp, clap::timestamp) {};
        receiver.add_feature = [] (const clap::preset_discovery_metadata_receiver* r, const char* feature)
        {
            current (r).features.push_back (feature);
        };
        receiver.add_extra_info = [] (const clap::preset_discovery_metadata_receiver*, const char*, const char*) {};
    }

    TestPresetIndexer (const TestPresetIndexer&) = delete;

    // Both pointers refer to tables inside this object and stay valid only as long as it does.
    const clap::preset_discovery_indexer* get() const { return &indexer; }
    const clap::preset_discovery_metadata_receiver* metadataReceiver() const { return &receiver; }

    std::vector<std::string> fileExtensions;
    std::vector<Location> locations;
    std::vector<Preset> presets;
    std::vector<std::string> errors;

private:
    static TestPresetIndexer& self (const clap::preset_discovery_indexer* i)
    {
        return *static_cast<TestPresetIndexer*> (i->indexer_data);
    }
    static TestPresetIndexer& receiving (const clap::preset_discovery_metadata_receiver* r)
    {
        return *static_cast<TestPresetIndexer*> (r->receiver_data);
    }
    // Metadata before any begin_preset is a fault the tests should see.
    static Preset& current (const clap::preset_discovery_metadata_receiver* r)
    {
        auto& indexer = receiving (r);
        if (indexer.presets.empty())
        {
            // Metadata with no open preset is recorded as an error and given an empty placeholder
            // Preset, so the call still has a target and the test can see both.
            indexer.errors.push_back ("metadata before begin_preset");
            indexer.presets.push_back ({});
        }
        return indexer.presets.back();
    }

    clap::preset_discovery_indexer indexer {};
    clap::preset_discovery_metadata_receiver receiver {};
};
