#pragma once

#include "abi/ClapExtensions.h"

#include <juce_core/juce_core.h>

#include <optional>

// The plug-in's settings going to and coming from the host: its state as the
// host's streams carry it, and presets from the host's own preset browser.
class ClapStateExtensions
{
public:
    static const clap::plugin_state state;
    static const clap::plugin_preset_load presetLoad;

    // The whole blob, written in as many pieces as the host's stream takes.
    static bool writeAll (const clap::ostream& stream, const juce::MemoryBlock& blob);

    // Everything the host's stream holds, read in pieces until a read
    // returns 0; nothing on a read error or past any plausible state.
    static std::optional<juce::MemoryBlock> readAll (const clap::istream& stream);

private:
    static bool save (const clap::plugin*, const clap::ostream& stream);
    static bool load (const clap::plugin*, const clap::istream& stream);
};
