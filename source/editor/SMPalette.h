#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's colours. Every editor component paints with these directly, so
// one dark style holds across the window.
namespace sm
{
inline const juce::Colour BG { 0xFF232326 };         // editor background
inline const juce::Colour SECTION_BG { 0xFF2C2C30 }; // section panels, combo box and menu background
inline const juce::Colour BORDER { 0xFF484848 };     // outlines and separators
inline const juce::Colour KNOB_TRACK { 0xFF3C3C40 }; // unfilled knob arc
inline const juce::Colour KNOB_ARC { 0xFFCC2222 };   // value arc, and the accent colour
inline const juce::Colour KNOB_BODY { 0xFF424246 };  // knob cap
inline const juce::Colour KNOB_RING { 0xFF5A5A5E };  // knob cap outline
inline const juce::Colour LABEL { 0xFFBBBBBB };      // captions and secondary text
inline const juce::Colour VALUE { 0xFFFFAA00 };      // value read-outs and typed text
inline const juce::Colour TITLE { 0xFFFFFFFF };      // plug-in title
inline const juce::Colour CHORUS { 0xFFDEB030 };     // the CHORUS section's header
inline const juce::Colour DELAY { 0xFF4491D1 };      // the DELAY section's header
inline const juce::Colour REVERB { 0xFFD14747 };     // the REVERB section's header
} // namespace sm
