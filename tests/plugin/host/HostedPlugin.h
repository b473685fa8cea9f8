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

// What a host's plug-in scan shows of a module built by the framework's
// wrapper of `format`: one plug-in, as the plug-in names itself. The suffix
// is how the format names this plug-in among others; the category, with the
// version, is what only some formats tell (null where the format does not).
template <typename Format>
void expectDescribesThePlugin (const HostedPlugin<Format>& hosted, const char* format, const char* identifierSuffix,
                               const char* category)
{
    ASSERT_EQ (hosted.descriptions.size(), 1) << "one plug-in in the module";
    const auto& description = *hosted.descriptions[0];
    EXPECT_EQ (description.name, "Lumaire Verb");
    EXPECT_EQ (description.manufacturerName, "Farrowgate Plugins");
    EXPECT_EQ (description.pluginFormatName, format);
    EXPECT_TRUE (description.fileOrIdentifier.endsWith (identifierSuffix)) << description.fileOrIdentifier;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    if (category != nullptr)
    {
        EXPECT_EQ (description.version, "1.0.0");
        EXPECT_EQ (description.category, category);
    }
}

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
