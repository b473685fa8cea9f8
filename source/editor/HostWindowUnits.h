#pragma once

#include <juce_graphics/juce_graphics.h>

// The pixels a host counts the editor's size in. The window APIs a plug-in
// embeds through on Linux (X11 for CLAP, LV2's X11 UI) count physical
// pixels, but a host whose toolkit scales itself takes the numbers as its own
// logical pixels: Qtractor (Qt) and jalv.gtk3 (GTK 3) on a desktop at 200 %
// make a window twice the size named, and the editor fills its top-left
// quarter. Such a host shows itself: the window it gives is the size it was
// named times one factor, the same in both directions. Once that is seen,
// sizes are named divided by the factor, and the host's window is exactly the
// editor. Message thread only.
class HostWindowUnits
{
public:
    // The size to name to the host for an editor this many physical pixels
    // large.
    juce::Point<int> toHost (juce::Point<int> physical) const;

    // Learns from the window the host made after it was named a size. True
    // when the factor changed, so that sizes named before are wrong.
    bool learn (juce::Point<int> named, juce::Point<int> hostWindow);

    double get() const noexcept { return factor; }
    void set (double newFactor) { factor = newFactor; }

private:
    double factor = 1.0;
};
