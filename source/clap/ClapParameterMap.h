#pragma once

#include "ParameterTable.h"
#include "abi/ClapExtensions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

// The fourteen parameters as a CLAP host sees them, in table order, with real
// units as ranges and defaults and the parameters' own text conversions. Their
// ids are the hash of the parameter ID strings that the VST 3 module uses too,
// so they never depend on a parameter's position and stay the same across
// versions and formats.
class ClapParameterMap
{
public:
    explicit ClapParameterMap (juce::AudioProcessor& processor);

    static clap::id idFor (const char* parameterId);

    // No allocation, no lock: usable on the audio thread.
    std::optional<size_t> indexOf (clap::id id) const noexcept;
    clap::id idAt (size_t index) const noexcept { return ids[index]; }

    bool getInfo (std::uint32_t index, clap::param_info& info) const;
    bool getValue (clap::id id, double& value) const;
    bool valueToText (clap::id id, double value, char* display, std::uint32_t size) const;
    bool textToValue (clap::id id, const char* display, double& value) const;

private:
    const juce::RangedAudioParameter* find (clap::id id) const noexcept;

    std::array<juce::RangedAudioParameter*, numParameters> parameters {};
    std::array<clap::id, numParameters> ids {};
};
