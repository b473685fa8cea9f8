#pragma once

#include "abi/ClapExtensions.h"

// What a host asks about the signal path: one stereo input and one stereo
// output processed in place, no note ports, no latency, and the tail, which
// follows the settings.
class ClapAudioExtensions
{
public:
    static const clap::plugin_audio_ports audioPorts;
    static const clap::plugin_note_ports notePorts;
    static const clap::plugin_latency latency;
    static const clap::plugin_tail tail;
};
