#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The user's own zoom of the editor, applied on top of the scale that the
// host or the desktop gives. It belongs to the user and the machine, not to
// a session: one choice for every instance in every host, kept in a settings
// file of its own (never in the plug-in's state, so that a session opened on
// another screen does not bring it along):
//   $XDG_CONFIG_HOME/<vendor>/<plug-in>/editor.settings, or ~/.config/... .
// Message thread only.
class EditorZoom
{
public:
    // Percentages. "Follow the system" is 100: the host's or the desktop's
    // scale as it is.
    static constexpr int followTheSystem = 100;
    static constexpr std::array<int, 6> ownZooms { 75, 125, 150, 175, 200, 250 };

    static bool isChoice (int percent);

    // The user's choice; followTheSystem when none was made or the file
    // holds nothing that is a choice.
    static int load();
    static int load (const juce::File& settingsFile);

    // Keeps the choice for the next editor. False when the file could not be
    // written (the choice then lasts as long as this editor).
    static bool save (int percent);
    static bool save (const juce::File& settingsFile, int percent);

    static juce::File settingsFile();
};
