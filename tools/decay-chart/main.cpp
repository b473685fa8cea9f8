// lumaire-decay-chart OUTPUT.png: draws DecayChart into a PNG file.

#include "DecayChart.h"

#include <juce_events/juce_events.h>

#include <iostream>

// Exit code 2 means wrong usage and 1 means the PNG could not be written.
int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: lumaire-decay-chart OUTPUT.png" << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // A JUCE FileOutputStream appends to a file that already exists, so the old file is deleted
    // first and the new PNG replaces it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // The chart is drawn only once the stream has opened, because the || stops at the first
    // failure.
    if (! out.openedOk() || ! png.writeImageToStream (DecayChart().draw(), out))
    {
        std::cerr << "could not write " << file.getFullPathName() << std::endl;
        return 1;
    }
    std::cout << "wrote " << file.getFullPathName() << std::endl;
    return 0;
}
