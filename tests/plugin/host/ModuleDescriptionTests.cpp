// What a host's plug-in scan shows of each module built by the framework's
// wrappers, read through the framework's own hosting of that format.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

TEST (HostedModules, DescribeThePlugin)
{
    const auto describe = [] (auto&& hosted) -> std::optional<juce::PluginDescription>
    {
        if (hosted.descriptions.size() != 1)
            return std::nullopt;
        return *hosted.descriptions[0];
    };

    const struct
    {
        const char* format;
        std::function<std::optional<juce::PluginDescription>()> scan;
        const char* identifierSuffix; // how the format names this plug-in among others
        const char* category; // with the version, what only this format tells; or null
    } cases[] = {
        { "VST3", [&] { return describe (HostedPlugin<juce::VST3PluginFormat> (vst3BundleOf (LUMAIRE_VST3_BINARY))); },
          "Lumaire Verb.vst3", "Fx|Fx|Reverb" },
        { "LV2", [&] { return describe (HostedPlugin<juce::LV2PluginFormat> (LUMAIRE_LV2_BUNDLE)); },
          "https://farrowgate.com/plugins/lumaire-verb", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        const auto description = c.scan();
        ASSERT_TRUE (description.has_value()) << "one plug-in in the module";
        EXPECT_EQ (description->name, "Lumaire Verb");
        EXPECT_EQ (description->manufacturerName, "Farrowgate Plugins");
        EXPECT_EQ (description->pluginFormatName, c.format);
        EXPECT_TRUE (description->fileOrIdentifier.endsWith (c.identifierSuffix)) << description->fileOrIdentifier;
        EXPECT_FALSE (description->isInstrument);
        EXPECT_EQ (description->numInputChannels, 2);
        EXPECT_EQ (description->numOutputChannels, 2);
        if (c.category != nullptr)
        {
            EXPECT_EQ (description->version, "1.0.0");
            EXPECT_EQ (description->category, c.category);
        }
    }
}
