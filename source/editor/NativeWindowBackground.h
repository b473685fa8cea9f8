#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the background of the native window that shows a component (the
// window a host embeds) in one of the component's own colours. The framework
// creates its windows with no background, so wherever such a window grows -
// the editor widening for its preset column, a host enlarging its container -
// the screen shows whatever the host painted there (often white) until the
// framework's repaint arrives tens of milliseconds later. With a background
// the window system fills the new area at once. Message thread only.
class NativeWindowBackground final : private juce::ComponentMovementWatcher
{
public:
    NativeWindowBackground (juce::Component& component, juce::Colour colour);

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentPeerChanged() override;
    void componentMovedOrResized (bool, bool) override {}
    void componentVisibilityChanged() override {}

    void applyToPeer();

    juce::Component& component;
    const juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE (NativeWindowBackground)
};
