/*
 * Loads a CLAP module, lists its plug-ins and runs one of them block by block. The constructor
 * opens the library, checks clap_entry, runs its init and fetches the plug-in factory; `error`
 * holds the text of the latest failure. getPlugins creates each plug-in briefly to count its
 * channels. A run follows start, then any number of setParameter calls followed by process (which
 * delivers the queued values once and then clears them), then stop. Those calls share `running`,
 * `pendingValues`, `input` and `steadyTime`. The destructor stops the running plug-in before it
 * calls deinit on the entry.
 */
#include "ClapModuleHost.h"

namespace
{
// The host answers no extension and ignores the plug-in's requests: a plug-in
// must work without them.
const void* noExtension (const clap::host*, const char*) { return nullptr; }
void ignoreRequest (const clap::host*) {}

std::uint32_t noInputEvents (const clap::input_events*) { return 0; }
const clap::event_header* noInputEvent (const clap::input_events*, std::uint32_t) { return nullptr; }
bool dropOutputEvent (const clap::output_events*, const clap::event_header*) { return true; }

// These callbacks never read ctx, so it can stay null.
const clap::input_events emptyInputEvents { nullptr, noInputEvents, noInputEvent };
const clap::output_events discardedOutputEvents { nullptr, dropOutputEvent };

using ValueEvents = std::vector<clap::event_param_value>;
// ctx points at the pendingValues vector. Each event is handed out by the address of its header
// inside that vector, so it is valid only during the process call.
std::uint32_t countValueEvents (const clap::input_events* events)
{
    return (std::uint32_t) static_cast<const ValueEvents*> (events->ctx)->size();
}
const clap::event_header* valueEventAt (const clap::input_events* events, std::uint32_t index)
{
    return &(*static_cast<const ValueEvents*> (events->ctx))[index].header;
}
} // namespace

// CLAP_PATH is split on ':' and relative entries are dropped; for example "/opt/clap:lib" adds
// only /opt/clap. The user's ~/.clap and /usr/lib/clap always come after it.
juce::Array<juce::File> ClapModuleHost::defaultLocations()
{
    juce::Array<juce::File> locations;
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("CLAP_PATH", {}), ":", {}))
        if (juce::File::isAbsolutePath (folder))
            locations.add (juce::File (folder));
    locations.add (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".clap"));
    locations.add (juce::File ("/usr/lib/clap"));
    return locations;
}

// Searches each folder recursively for files matching *.clap. A folder that is listed twice, or
// that lies inside another listed folder, yields its modules more than once.
juce::Array<juce::File> ClapModuleHost::findModules (const juce::Array<juce::File>& locations)
{
    juce::Array<juce::File> modules;
    for (const auto& folder : locations)
        modules.addArray (folder.findChildFiles (juce::File::findFiles, true, "*.clap"));
    return modules;
}

ClapModuleHost::ClapModuleHost (const juce::File& moduleFile)
{
    host.clap_version = clap::abiVersion;
    host.name = "lumaire-plugin-scan";
    host.vendor = "";
    host.url = "";
    host.version = "1.0";
    host.get_extension = noExtension;
    host.request_restart = ignoreRequest;
    host.request_process = ignoreRequest;
    host.request_callback = ignoreRequest;

    // Each early return leaves entry null, so the destructor calls no deinit on a module whose
    // init never ran.
    if (! library.open (moduleFile.getFullPathName()))
    {
        error = "cannot open the module";
        return;
    }
    entry = static_cast<const clap::plugin_entry*> (library.getFunction ("clap_entry"));
    if (entry == nullptr || ! clap::isCompatible (entry->clap_version))
    {
        error = "no compatible clap_entry";
        entry = nullptr;
        return;
    }
    if (! entry->init (moduleFile.getFullPathName().toRawUTF8()))
    {
        error = "the entry's init failed";
        entry = nullptr;
        return;
    }
    // When no factory is found, entry stays set, so deinit still runs on destruction.
    factory = static_cast<const clap::plugin_factory*> (entry->get_factory (clap::pluginFactoryId));
    if (factory == nullptr)
        error = "no plug-in factory";
}

ClapModuleHost::~ClapModuleHost()
{
    stop();
    if (entry != nullptr)
        entry->deinit();
}

// The caller owns the returned plug-in and must destroy it. A plug-in whose init fails is
// destroyed here. factory must be non-null, which getPlugins and start check through isOpen.
const clap::plugin* ClapModuleHost::createPlugin (const char* pluginId)
{
    const auto* plugin = factory->create_plugin (factory, &host, pluginId);
    if (plugin == nullptr)
    {
        error = "the factory created no plug-in";
        return nullptr;
    }
    if (! plugin->init (plugin))
    {
        error = "the plug-in's init failed";
        plugin->destroy (plugin);
        return nullptr;
    }
    return plugin;
}

// Adds channel_count over every port in the given direction, skipping ports whose get fails. For
// example, two stereo input ports give 4, and a plug-in without the audio-ports extension gives 0.
int ClapModuleHost::countChannels (const clap::plugin& plugin, bool isInput)
{
    const auto* ports = static_cast<const clap::plugin_audio_ports*> (plugin.get_extension (&plugin, clap::extAudioPorts));
    if (ports == nullptr)
        return 0;

    int channels = 0;
    for (std::uint32_t i = 0; i < ports->count (&plugin, isInput); ++i)
    {
        clap::audio_port_info info {};
        if (ports->get (&plugin, i, isInput, &info))
            channels += (int) info.channel_count;
    }
    return channels;
}

// Each plug-in is created and initialised, but never activated, only to count its channels, and is
// then destroyed. If creation fails, the description is still added with its channel counts as
// PluginDescription initialises them, and `error` keeps the reason.
std::vector<ClapModuleHost::PluginDescription> ClapModuleHost::getPlugins()
{
    std::vector<PluginDescription> plugins;
    if (! isOpen())
        return plugins;

    for (std::uint32_t i = 0; i < factory->get_plugin_count (factory); ++i)
    {
        const auto* descriptor = factory->get_plugin_descriptor (factory, i);
        if (descriptor == nullptr)
            continue;

        PluginDescription d;
        d.id = juce::String::fromUTF8 (descriptor->id);
        d.name = juce::String::fromUTF8 (descriptor->name);
        d.vendor = juce::String::fromUTF8 (descriptor->vendor);
        d.version = juce::String::fromUTF8 (descriptor->version);
        if (const auto* plugin = createPlugin (descriptor->id))
        {
            d.numInputChannels = countChannels (*plugin, true);
            d.numOutputChannels = countChannels (*plugin, false);
            plugin->destroy (plugin);
        }
        plugins.push_back (d);
    }
    return plugins;
}

// Calling stop first keeps at most one plug-in running. The plug-in is activated with 1 as the
// minimum and maxBlockSize as the maximum frame count.
bool ClapModuleHost::start (const juce::String& pluginId, double sampleRate, int maxBlockSize)
{
    stop();
    if (! isOpen())
        return false;

    const auto* plugin = createPlugin (pluginId.toRawUTF8());
    if (plugin == nullptr)
        return false;
    if (! plugin->activate (plugin, sampleRate, 1, (std::uint32_t) maxBlockSize))
    {
        error = "the plug-in's activate failed";
        plugin->destroy (plugin);
        return false;
    }
    if (! plugin->start_processing (plugin))
    {
        error = "the plug-in's start_processing failed";
        // Deactivating before destroying follows the same order that stop uses.
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
        return false;
    }
    running = plugin;
    pendingValues.clear();
    // The input copy is sized to the plug-in's input channels and the largest block, so process
    // never has to allocate.
    input.setSize (countChannels (*plugin, true), maxBlockSize);
    steadyTime = 0;
    return true;
}

// An empty name selects the parameter flagged as bypass; otherwise the first parameter whose name
// matches exactly is returned. The result is nullopt when no plug-in is running or no parameter
// matches.
std::optional<clap::id> ClapModuleHost::findParameter (const juce::String& name) const
{
    const auto* params = running != nullptr
                             ? static_cast<const clap::plugin_params*> (running->get_extension (running, clap::extParams))
                             : nullptr;
    if (params == nullptr)
        return std::nullopt;
    for (std::uint32_t i = 0; i < params->count (running); ++i)
    {
        clap::param_info info {};
        if (! params->get_info (running, i, &info))
            continue;
        const bool found = name.isEmpty() ? (info.flags & clap::PARAM_IS_BYPASS) != 0 : name == juce::String::fromUTF8 (info.name);
        if (found)
            return info.id;
    }
    return std::nullopt;
}

void ClapModuleHost::setParameter (clap::id parameterId, double value)
{
    clap::event_param_value event {};
    // The event sits at time 0 of the next block, and the -1 values below are wildcards for note
    // id, port, channel and key, so it applies to the whole plug-in.
    event.header = { sizeof (event), 0, clap::coreEventSpaceId, clap::EVENT_PARAM_VALUE, 0 };
    event.param_id = parameterId;
    event.note_id = -1;
    event.port_index = event.channel = event.key = -1;
    event.value = value;
    pendingValues.push_back (event);
}

bool ClapModuleHost::process (juce::AudioBuffer<float>& block)
{
    // A block longer than the maxBlockSize given to start is refused rather than overrunning
    // `input`.
    if (running == nullptr || block.getNumSamples() > input.getNumSamples())
        return false;

    const auto frames = block.getNumSamples();
    // Input channels beyond the block's count repeat its last channel; for example, a mono block
    // feeds both channels of a stereo input. The plug-in then writes its output in place into
    // `block`.
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        input.copyFrom (ch, 0, block, juce::jmin (ch, block.getNumChannels() - 1), 0, frames);

    // The ABI's buffers name their channel arrays without const.
    clap::audio_buffer in { const_cast<float**> (input.getArrayOfWritePointers()), nullptr, (std::uint32_t) input.getNumChannels(), 0, 0 };
    clap::audio_buffer out { const_cast<float**> (block.getArrayOfWritePointers()), nullptr, (std::uint32_t) block.getNumChannels(), 0, 0 };
    const clap::input_events values { &pendingValues, countValueEvents, valueEventAt };
    // The call passes no transport and one input and one output buffer. Queued values go in only
    // when some are pending, and all output events are dropped.
    const clap::process call { steadyTime, (std::uint32_t) frames, nullptr, &in, &out, 1, 1,
                               pendingValues.empty() ? &emptyInputEvents : &values, &discardedOutputEvents };
    steadyTime += frames;
    const bool processed = running->process (running, &call) != clap::PROCESS_ERROR;
    // Queued values are cleared even when process fails, so each value reaches at most one block.
    pendingValues.clear();
    return processed;
}

// The calls run in the reverse order of start. The method returns at once when nothing runs, so
// both the destructor and start can call it.
void ClapModuleHost::stop()
{
    if (running == nullptr)
        return;
    running->stop_processing (running);
    running->deactivate (running);
    running->destroy (running);
    running = nullptr;
}
