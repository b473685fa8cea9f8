#pragma once

// A built module loaded through the framework's own hosting of one format,
// the way a DAW finds and instantiates it. It shares no code with the plug-in.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

template <typename Format>
struct HostedPlugin
{
    Format format;
    juce::OwnedArray<juce::PluginDescription> descriptions;

    // A VST 3 bundle folder, or an LV2 plug-in's bundle folder.
    explicit HostedPlugin (const juce::String& fileOrIdentifier) { format.findAllTypesForFile (descriptions, fileOrIdentifier); }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (double rate = 44100.0, int block = 512)
    {
        if (descriptions.isEmpty())
            return nullptr;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*descriptions[0], rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }
};

// The plug-in's parameters as a host names them, in the plug-in's order.
inline const char* const hostedParameterNames[] = {
    "Chorus Level (%)", "Chorus EQ (LO-HI)", "Delay Mix (%)",     "Delay Time (ms)", "Delay Feedback (%)",
    "Reverb Type",      "Reverb Size (%)",   "Reverb Decay (%)",  "Reverb Dampen (%)", "Pre-Delay (ms)",
    "High-Pass (Hz)",   "Low-Pass (kHz)",    "Width (%)",         "Reverb Mix (%)",
};

// The VST 3 bundle folder around the module's binary:
// <name>.vst3/Contents/x86_64-linux/<name>.so
inline juce::String vst3BundleOf (const juce::String& binary)
{
    return juce::File (binary).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
}
