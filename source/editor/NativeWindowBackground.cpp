/*
 * Paints the component's native window in the colour now, and again each time the component moves
 * to a new peer.
 */
#include "NativeWindowBackground.h"

#include "X11Window.h"

NativeWindowBackground::NativeWindowBackground (juce::Component& c, juce::Colour backgroundColour)
    : juce::ComponentMovementWatcher (&c), component (c), colour (backgroundColour)
{
    applyToPeer();
}

void NativeWindowBackground::componentPeerChanged()
{
    applyToPeer();
}

void NativeWindowBackground::applyToPeer()
{
    // With no window yet nothing is set; componentPeerChanged applies it once one exists.
    if (auto* peer = component.getPeer())
        X11Window (*peer).setBackground (colour);
}
