/*
 * Fills the CLAP audio-port, note-port, latency and tail tables: one stereo main input and one
 * main output, each naming the other as its in-place partner, no note ports, zero latency, and a
 * tail taken from the plugin instance.
 */
#include "ClapAudioExtensions.h"

#include "ClapPluginInstance.h"

namespace
{
enum : clap::id
{
    inputPortId,
    outputPortId
};

bool describeAudioPort (std::uint32_t index, bool isInput, clap::audio_port_info& info)
{
    // Only index 0 exists in either direction, matching the count of 1; any other index leaves
    // info untouched.
    if (index != 0)
        return false;

    // Clearing first zeroes every field not set below.
    info = {};
    info.id = isInput ? inputPortId : outputPortId;
    juce::String (isInput ? "Input" : "Output").copyToUTF8 (info.name, sizeof (info.name));
    info.flags = clap::AUDIO_PORT_IS_MAIN;
    info.channel_count = ClapPluginInstance::numChannels;
    info.port_type = clap::portStereo;
    info.in_place_pair = isInput ? outputPortId : inputPortId;
    return true;
}
} // namespace

const clap::plugin_audio_ports ClapAudioExtensions::audioPorts {
    [] (const clap::plugin*, bool) -> std::uint32_t { return 1; },
    [] (const clap::plugin*, std::uint32_t index, bool isInput, clap::audio_port_info* info)
    {
        // A null info pointer returns false and nothing is written.
        return info != nullptr && describeAudioPort (index, isInput, *info);
    },
};

const clap::plugin_note_ports ClapAudioExtensions::notePorts {
    [] (const clap::plugin*, bool) -> std::uint32_t { return 0; },
    [] (const clap::plugin*, std::uint32_t, bool, clap::note_port_info*) { return false; },
};

const clap::plugin_latency ClapAudioExtensions::latency {
    [] (const clap::plugin*) -> std::uint32_t { return 0; },
};

const clap::plugin_tail ClapAudioExtensions::tail {
    [] (const clap::plugin* p) { return ClapPluginInstance::from (p).reportTail(); },
};
