// What a host's plug-in scan shows of the LV2 bundle, read through the
// framework's own LV2 hosting.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

TEST (HostedModules, Lv2DescribesThePlugin)
{
    expectDescribesThePlugin (HostedPlugin<juce::LV2PluginFormat> (LUMAIRE_LV2_BUNDLE), "LV2",
                              "https://farrowgate.com/plugins/lumaire-verb", nullptr);
}
