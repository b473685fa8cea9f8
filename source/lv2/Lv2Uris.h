#pragma once

#include <juce_core/juce_core.h>

// The URIs under which hosts know the plug-in, its editor and its state. They
// are in saved sessions and presets, so they never change: the state keys
// are those under which the module kept its state when the framework's LV2
// wrapper made it, so that everything saved then still loads.
namespace Lv2Uris
{
inline const juce::String plugin { LUMAIRE_LV2_URI };
inline const juce::String ui = plugin + ":UI";

// The state blob, in the framework's base-64 form, as an atom:String.
inline const juce::String stateString = plugin + ":StateString";
// A program number (atom:Int): the framework's presets for the processor's
// programs stored only this.
inline const juce::String program = plugin + ":Program";

inline juce::String preset (const juce::String& displayName)
{
    return plugin + "/presets/" + displayName.toLowerCase().replaceCharacter (' ', '-');
}
} // namespace Lv2Uris
