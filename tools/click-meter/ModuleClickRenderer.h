#pragma once

#include "ClickRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

// Renders through a built VST 3 module or LV2 bundle, loaded by the
// framework's own hosting of the format as a DAW loads it. Parameters are
// found by the names hosts show and set in the host's normalised units.
class ModuleClickRenderer : public ClickRenderer
{
public:
    // format: a juce::VST3PluginFormat or juce::LV2PluginFormat; path: the
    // bundle folder.
    ModuleClickRenderer (std::unique_ptr<juce::AudioPluginFormat> format, const juce::String& path);

    bool start (double sampleRate, int blockSize, const ParameterSettings& settings) override;
    void set (const std::string& parameterId, double value) override;
    void process (float* left, float* right, int numSamples) override;
    std::string describe() const override;

private:
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::String path;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::map<std::string, juce::AudioProcessorParameter*> parameters;
};
