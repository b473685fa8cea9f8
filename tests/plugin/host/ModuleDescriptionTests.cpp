// What a host's plug-in scan shows of the VST 3 module, read through the
// framework's own VST 3 hosting.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

TEST (HostedModules, Vst3DescribesThePlugin)
{
    expectDescribesThePlugin (HostedPlugin<juce::VST3PluginFormat> (vst3BundleOf (LUMAIRE_VST3_BINARY)), "VST3",
                              "Lumaire Verb.vst3", "Fx|Fx|Reverb");
}
