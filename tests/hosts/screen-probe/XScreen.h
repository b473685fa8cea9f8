#pragma once

#include "RgbImage.h"
#include "ScreenArea.h"

#include <X11/Xlib.h>

#include <optional>

// The probe's view of an X display: windows found by their size, where they
// lie on the screen, and what the screen shows there. Reading from the root
// window gives the pixels a person sees, whichever program drew them.
class XScreen
{
public:
    XScreen();
    ~XScreen();
    XScreen (const XScreen&) = delete;
    XScreen& operator= (const XScreen&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    // The innermost viewable window of exactly this size, if there is one.
    std::optional<Window> findWindowOfSize (int width, int height) const;
    std::optional<ScreenArea> areaOf (Window window) const;
    // The part of the window that its ancestors leave visible (a window
    // larger than its parent shows only as much as the parent).
    std::optional<ScreenArea> visibleAreaOf (Window window) const;
    // The host's top-level window around `window`: the one the window
    // manager handles (it carries WM_STATE), or the child of the root.
    std::optional<Window> topLevelOf (Window window) const;

    RgbImage grab (const ScreenArea& area) const;

private:
    std::optional<Window> findInnermost (Window parent, int width, int height) const;
    bool hasWmState (Window window) const;
    Window parentOf (Window window) const;

    Display* display = nullptr;
    Window root = 0;
};
