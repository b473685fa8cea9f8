#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// What the command line asked for.
struct RenderOptions
{
    struct ParameterSetting
    {
        juce::String id;
        juce::String value; // real units, or a choice name
    };

    juce::File input;              // empty: render the built-in demo signal
    juce::File output;
    juce::File dryOutput;          // demo only: where the dry demo signal goes
    std::vector<ParameterSetting> parameters;
    juce::String preset;
    std::optional<double> sampleRate;
    int blockSize = 512;
    std::optional<double> tailSeconds; // unset: the processor's own tail at the chosen settings
    bool quiet = false;

    // Fills `options` or returns an error message (empty on success).
    static juce::String parse (const juce::StringArray& args, RenderOptions& options);
    static juce::String usage();
};
