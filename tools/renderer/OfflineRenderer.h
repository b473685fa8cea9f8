#pragma once

#include "LumaireVerbProcessor.h"

#include <functional>

// Drives a processor the way a host does: settings first, then preparation,
// then the audio in fixed-size blocks, in place.
class OfflineRenderer
{
public:
    explicit OfflineRenderer (LumaireVerbProcessor& processorToDrive) : processor (processorToDrive) {}

    // Each returns an error message, empty on success.
    juce::String loadFactoryPreset (const juce::String& displayName);
    juce::String setParameter (const juce::String& id, const juce::String& valueText);

    // How much silence a render should end with for the reverb to ring out:
    // the processor's tail at the current settings and this rate, or, where
    // that tail is endless, a minute.
    double defaultTailSeconds (double sampleRate) const;

    static constexpr double endlessTailSeconds = 60.0;

    // Processes `audio` in place; `progress` gets the fraction done after each block.
    void render (juce::AudioBuffer<float>& audio, double sampleRate, int blockSize,
                 const std::function<void (double)>& progress = {});

private:
    LumaireVerbProcessor& processor;
};
