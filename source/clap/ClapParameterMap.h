#pragma once

#include "ParameterTable.h"
#include "abi/ClapExtensions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

// The fourteen parameters as a CLAP host sees them, in table order, with real
// units as ranges and defaults and the parameters' own text conversions, and
// after them the host's bypass, marked as the bypass. The bypass is the
// adapter's own, as the framework's VST 3 wrapper keeps its own: the
// processor has a bypassed processing, not a parameter. Their ids are the
// hash of the parameter ID strings that the VST 3 module uses too, so they
// never depend on a parameter's position and stay the same across versions
// and formats.
class ClapParameterMap
{
public:
    static constexpr size_t bypassIndex = numParameters;
    static constexpr std::uint32_t count = numParameters + 1;

    explicit ClapParameterMap (juce::AudioProcessor& processor);

    static clap::id idFor (const char* parameterId);

    // No allocation, no lock: usable on the audio thread.
    std::optional<size_t> indexOf (clap::id id) const noexcept;
    clap::id idAt (size_t index) const noexcept { return ids[index]; }

    bool getInfo (std::uint32_t index, clap::param_info& info) const;
    bool getValue (clap::id id, double& value) const;
    bool valueToText (clap::id id, double value, char* display, std::uint32_t size) const;
    bool textToValue (clap::id id, const char* display, double& value) const;

    // The host's bypass, set by its events on the audio thread: the value
    // alone, without the listeners' lock that a host-side change takes.
    void setBypassed (bool shouldBeBypassed) noexcept
    {
        static_cast<juce::AudioProcessorParameter&> (bypass).setValue (shouldBeBypassed ? 1.0f : 0.0f);
    }
    bool isBypassed() const noexcept { return bypass.get(); }

private:
    const juce::RangedAudioParameter* find (clap::id id) const noexcept;

    juce::AudioParameterBool bypass { juce::ParameterID { bypassParameterId, 0 }, "Bypass", false };
    std::array<juce::RangedAudioParameter*, count> parameters {};
    std::array<clap::id, count> ids {};
};
