// lumaire-module-click-meter: the click cases of lumaire-click-meter, rendered
// through built modules as hosts load them: the VST 3 bundle and the LV2
// bundle through the framework's hosting, the CLAP module through the
// project's small CLAP host.
//
//   lumaire-module-click-meter [--vst3 BUNDLE] [--lv2 BUNDLE] [--clap MODULE] [--only TEXT]

#include "ClapClickRenderer.h"
#include "ClickReport.h"
#include "ModuleClickRenderer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    std::string only;
    std::vector<std::unique_ptr<ClickRenderer>> renderers;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        // Hosting takes whole paths (LV2 makes a URI of the bundle's).
        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]).getFullPathName();
        if (std::strcmp (argv[i], "--vst3") == 0)
            renderers.push_back (std::make_unique<ModuleClickRenderer> (std::make_unique<juce::VST3PluginFormat>(), path));
        else if (std::strcmp (argv[i], "--lv2") == 0)
            renderers.push_back (std::make_unique<ModuleClickRenderer> (std::make_unique<juce::LV2PluginFormat>(), path));
        else if (std::strcmp (argv[i], "--clap") == 0)
            renderers.push_back (std::make_unique<ClapClickRenderer> (juce::File (path)));
        else if (std::strcmp (argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    if (renderers.empty() || argc % 2 == 0)
    {
        std::fprintf (stderr, "usage: lumaire-module-click-meter [--vst3 BUNDLE] [--lv2 BUNDLE] [--clap MODULE] [--only TEXT]\n");
        return 2;
    }

    for (auto& renderer : renderers)
    {
        if (! printClickReport (*renderer, only))
        {
            std::fprintf (stderr, "%s: could not start\n", renderer->describe().c_str());
            return 1;
        }
        std::printf ("\n");
    }
    return 0;
}
