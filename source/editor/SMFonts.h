#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor asks for its faces by name. Linux systems rarely have them, and
// the framework matches family names exactly, so where a face is missing the
// embedded Liberation Sans (drawn to Arial's metrics) stands in: text keeps
// its size and never depends on what else happens to be installed.
class SMFonts
{
public:
    static juce::Font arial (const juce::String& style, float height);
    static juce::Font trebuchet (const juce::String& style, float height);

    static juce::Font named (const juce::String& family, const juce::String& style, float height);
    static bool isInstalled (const juce::String& family);
    static juce::Typeface::Ptr embeddedFace (const juce::String& style);
};
