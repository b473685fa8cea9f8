#pragma once

struct _XDisplay;

// The framework looks up, but never creates, the atoms that a window manager
// puts on a desktop; a bare virtual display (xvfb-run) has none, and a window
// property query with a missing atom ends the program. This connection
// creates them and stays open, so the server keeps them while it lives.
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

    bool hasDisplay() const { return display != nullptr; }

private:
    _XDisplay* display = nullptr;
};
