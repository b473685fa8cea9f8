// Writes the LV2 bundle's Turtle files (manifest.ttl, the plug-in's file and
// presets.ttl) beside the module, from the parameter table, the port layout
// and the factory presets. Any other Turtle file there is left from an
// earlier build and goes: packages take the bundle's folder whole.
//   lumaire-lv2-turtle BUNDLE MODULE_FILE_NAME

#include "Lv2Turtle.h"
#include "ParameterTable.h"

#include <algorithm>
#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: lumaire-lv2-turtle BUNDLE MODULE_FILE_NAME\n";
        return 2;
    }

    // A parameter whose label names no LV2 unit would reach hosts without
    // its unit: the table needs the unit added here first.
    for (const auto& entry : parameterTable)
    {
        if (juce::String (entry.label).isNotEmpty() && Lv2Turtle::unitFor (entry.label).isEmpty())
        {
            std::cerr << "lumaire-lv2-turtle: no LV2 unit for the label '" << entry.label << "' of " << entry.id << "\n";
            return 1;
        }
    }

    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const Lv2Turtle turtle (argv[2]);

    const std::pair<const char*, juce::String> files[] { { Lv2Turtle::manifestFileName, turtle.manifest() },
                                                         { Lv2Turtle::pluginFileName, turtle.plugin() },
                                                         { Lv2Turtle::presetsFileName, turtle.presets() } };
    for (const auto& stale : bundle.findChildFiles (juce::File::findFiles, false, "*.ttl"))
        if (std::none_of (std::begin (files), std::end (files), [&] (const auto& file) { return stale.getFileName() == file.first; }))
            stale.deleteFile();

    for (const auto& [name, text] : files)
    {
        if (! bundle.getChildFile (name).replaceWithText (text))
        {
            std::cerr << "lumaire-lv2-turtle: could not write " << name << " into " << bundle.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
