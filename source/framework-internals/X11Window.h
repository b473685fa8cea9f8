#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The few things the editor asks of the X window that shows it, done on the
// framework's own display connection. Everything is a no-op where there is
// no X display. Message thread only.
class X11Window
{
public:
    explicit X11Window (const juce::ComponentPeer& peer);

    // The colour the window system fills newly shown parts of the window
    // with before anything is drawn there.
    void setBackground (juce::Colour colour) const;

    // Sends what the framework has asked of the window system so far (a new
    // window size, say) before the host is asked for anything that depends
    // on it.
    void flush() const;

    // Whether the keyboard focus is on this window or inside it.
    bool hasKeyboardFocus() const;

    // Whether the keyboard focus is on a window of the host's around this one
    // (inside the same top-level window, but not inside this one).
    bool keyboardFocusIsElsewhereInHost() const;

    // Hands the keyboard focus to the host's top-level window around this
    // one (the window the window manager handles, or the child of the root).
    void giveKeyboardFocusToHost() const;

    // Hands the framework the X events that the X library has already read
    // from the connection. A request that waits for the server's answer
    // (the framework makes them too, while it resizes an embedded window)
    // reads whatever else has arrived meanwhile, an expose among it, into the
    // library's queue; the framework's event loop, which waits on the
    // connection's descriptor, sees them only when something new arrives.
    static void dispatchEventsAlreadyRead();

private:
    unsigned long window;
};
