// lumaire-click-meter: renders every click case (a control stepped or
// dragged while a 220 Hz tone plays, the bypass switched) through the
// plug-in's processor and prints, for each, how much energy above 3 kHz the
// move adds over the renders that hold its settings still: 0 dB or less is
// a move nobody hears. See docs/controls.md.
//
//   lumaire-click-meter [--only TEXT]

#include "ClickReport.h"
#include "ProcessorClickRenderer.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstring>
#include <string>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    std::string only;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
        {
            std::fprintf (stderr, "usage: lumaire-click-meter [--only TEXT]\n");
            return 2;
        }
    }

    ProcessorClickRenderer renderer;
    return printClickReport (renderer, only) ? 0 : 1;
}
