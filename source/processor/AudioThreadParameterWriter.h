#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Lets a format adapter apply a host's parameter value on the audio thread,
// at the exact sample where the host placed it. The framework's usual path
// (setValueNotifyingHost) runs listeners under a lock and may post messages,
// which the audio thread must not do; write() stores only the parameter's own
// value and the live value that processing reads. The parameter tree and the
// parameter's listeners (the editor's controls) learn of the value later,
// when publish() runs on the message thread.
class AudioThreadParameterWriter
{
public:
    explicit AudioThreadParameterWriter (juce::AudioProcessorValueTreeState& parameters);

    // Any thread. `index` follows the parameter table; the value, in real
    // units, is clamped to the range and snapped to the step. A value that is
    // not finite is refused (false) and changes nothing.
    bool write (size_t index, double plainValue) noexcept;

    // Message thread: the tree and the listeners follow the current value.
    void publish (size_t index);

private:
    juce::AudioProcessorValueTreeState& parameters;
    std::array<juce::RangedAudioParameter*, numParameters> ranged {};
    std::array<std::atomic<float>*, numParameters> liveValues {};
};
