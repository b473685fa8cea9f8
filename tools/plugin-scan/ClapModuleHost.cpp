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

const clap::input_events emptyInputEvents { nullptr, noInputEvents, noInputEvent };
const clap::output_events discardedOutputEvents { nullptr, dropOutputEvent };
} // namespace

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
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
        return false;
    }
    running = plugin;
    input.setSize (countChannels (*plugin, true), maxBlockSize);
    steadyTime = 0;
    return true;
}

bool ClapModuleHost::process (juce::AudioBuffer<float>& block)
{
    if (running == nullptr || block.getNumSamples() > input.getNumSamples())
        return false;

    const auto frames = block.getNumSamples();
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        input.copyFrom (ch, 0, block, juce::jmin (ch, block.getNumChannels() - 1), 0, frames);

    // The ABI's buffers name their channel arrays without const.
    clap::audio_buffer in { const_cast<float**> (input.getArrayOfWritePointers()), nullptr, (std::uint32_t) input.getNumChannels(), 0, 0 };
    clap::audio_buffer out { const_cast<float**> (block.getArrayOfWritePointers()), nullptr, (std::uint32_t) block.getNumChannels(), 0, 0 };
    const clap::process call { steadyTime, (std::uint32_t) frames, nullptr, &in, &out, 1, 1, &emptyInputEvents, &discardedOutputEvents };
    steadyTime += frames;
    return running->process (running, &call) != clap::PROCESS_ERROR;
}

void ClapModuleHost::stop()
{
    if (running == nullptr)
        return;
    running->stop_processing (running);
    running->deactivate (running);
    running->destroy (running);
    running = nullptr;
}
