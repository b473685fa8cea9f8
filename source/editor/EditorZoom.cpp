/*
 * Reads and writes the user's zoom percentage as one integer under a "zoom" key in an XML
 * properties file in the user's config folder. load falls back to followTheSystem when the file is
 * missing or holds a value that is not a choice. save refuses any other value and creates the
 * parent folder before it writes. The overloads without a file go through settingsFile(); the
 * others take any file.
 */
#include "EditorZoom.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstdlib>

namespace
{
const char* const zoomKey = "zoom";

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay turns off the properties file's timed saving, so a change made by setValue
    // is not written on its own after a pause.
    options.millisecondsBeforeSaving = -1; // written by save() alone
    return options;
}

// XDG_CONFIG_HOME counts only as an absolute path, as the base directory
// rules have it; the framework's own folder lookup does not read it.
juce::File userConfigFolder()
{
    // An unset or relative value, such as "config", falls back to ~/.config, which juce::File
    // expands from the home folder.
    if (const auto* configHome = std::getenv ("XDG_CONFIG_HOME"); configHome != nullptr && juce::File::isAbsolutePath (configHome))
        return juce::File (configHome);
    return juce::File ("~/.config");
}
} // namespace

bool EditorZoom::isChoice (int percent)
{
    // Only 100 and the six percentages in ownZooms pass; 110 or 0, for example, does not.
    return percent == followTheSystem || std::find (ownZooms.begin(), ownZooms.end(), percent) != ownZooms.end();
}

juce::File EditorZoom::settingsFile()
{
    return userConfigFolder().getChildFile (JucePlugin_Manufacturer).getChildFile (JucePlugin_Name).getChildFile ("editor.settings");
}

int EditorZoom::load() { return load (settingsFile()); }
bool EditorZoom::save (int percent) { return save (settingsFile(), percent); }

int EditorZoom::load (const juce::File& file)
{
    if (! file.existsAsFile())
        return followTheSystem;

    const juce::PropertiesFile settings (file, settingsOptions());
    // A missing key gives followTheSystem, and an edited value such as 300 ends up there too
    // through isChoice.
    const auto percent = settings.getIntValue (zoomKey, followTheSystem);
    return isChoice (percent) ? percent : followTheSystem;
}

bool EditorZoom::save (const juce::File& file, int percent)
{
    // The percentage is checked before anything is created, so a rejected value leaves the disk
    // untouched; createDirectory also succeeds when the folder already exists.
    if (! isChoice (percent) || ! file.getParentDirectory().createDirectory())
        return false;

    juce::PropertiesFile settings (file, settingsOptions());
    settings.setValue (zoomKey, percent);
    // The PropertiesFile loads the existing file first, so other keys in it are written back along
    // with the zoom.
    return settings.save();
}
