#pragma once

// A minimal CLAP host around one module file: opens it through its entry
// point, lists the plug-ins of its factory with their audio ports, and runs
// one plug-in at a time over audio blocks. The framework hosts no CLAP, so
// this speaks the format's ABI through the plug-in's own declarations of it
// (source/clap/abi); it offers the plug-in no host extensions. Parameter
// values it sends as events at the start of a block.

#include "abi/ClapExtensions.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

class ClapModuleHost
{
public:
    struct PluginDescription
    {
        juce::String id, name, vendor, version;
        int numInputChannels = 0, numOutputChannels = 0;
    };

    // The folders CLAP hosts search on Linux: those of CLAP_PATH, ~/.clap and
    // /usr/lib/clap.
    static juce::Array<juce::File> defaultLocations();

    // Every ".clap" file in the folders and below them.
    static juce::Array<juce::File> findModules (const juce::Array<juce::File>& locations);

    explicit ClapModuleHost (const juce::File& moduleFile);
    ~ClapModuleHost();

    ClapModuleHost (const ClapModuleHost&) = delete;
    ClapModuleHost& operator= (const ClapModuleHost&) = delete;

    bool isOpen() const { return factory != nullptr; }
    const juce::String& getError() const { return error; }

    std::vector<PluginDescription> getPlugins();

    // Creates, activates and starts the plug-in for blocks of up to
    // maxBlockSize frames; false (with the reason in getError) when any step
    // fails.
    bool start (const juce::String& pluginId, double sampleRate, int maxBlockSize);

    // The started plug-in's parameter of that name, or (with an empty name)
    // the one it marks as its bypass.
    std::optional<clap::id> findParameter (const juce::String& name) const;

    // A new value (in the parameter's own range) for the next block, sent at
    // its start as the host's automation.
    void setParameter (clap::id parameterId, double value);

    // The block's channels go in as the main input and are replaced by the
    // main output.
    bool process (juce::AudioBuffer<float>& block);

    // Stops, deactivates and destroys the started plug-in.
    void stop();

private:
    const clap::plugin* createPlugin (const char* pluginId);
    static int countChannels (const clap::plugin& plugin, bool isInput);

    juce::DynamicLibrary library;
    const clap::plugin_entry* entry = nullptr;
    const clap::plugin_factory* factory = nullptr;
    clap::host host {};
    const clap::plugin* running = nullptr;
    juce::AudioBuffer<float> input;
    std::vector<clap::event_param_value> pendingValues;
    std::int64_t steadyTime = 0;
    juce::String error;
};
