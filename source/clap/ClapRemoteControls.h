#pragma once

#include "ParameterTable.h"
#include "abi/ClapExtensions.h"

#include <array>

// The one page of controls that a host with a hardware controller maps
// without setup: the reverb's shape (size, decay, dampen, pre-delay), its
// colour and image (low-pass, width) and the two levels (reverb mix, delay
// mix), the knobs most often turned while playing. The page belongs to the
// plug-in, not to a preset, and never changes.
class ClapRemoteControls
{
public:
    static constexpr std::array<ParameterName, clap::remoteControlsPerPage> parameters {
        LumaireVerbDSP::reverbSize, LumaireVerbDSP::reverbDecay, LumaireVerbDSP::reverbDampen, LumaireVerbDSP::preDelay,
        LumaireVerbDSP::lowPass,    LumaireVerbDSP::width,       LumaireVerbDSP::reverbMix,    LumaireVerbDSP::delayMix,
    };
    static constexpr const char* sectionName = "Main";
    static constexpr const char* pageName = "Reverb";
    static constexpr clap::id pageId = 0;

    static const clap::plugin_remote_controls extension;

private:
    static bool getPage (std::uint32_t index, clap::remote_controls_page& page);
};
