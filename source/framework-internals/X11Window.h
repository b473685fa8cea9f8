#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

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

    // Names the size the window wants in its size hints (its base size), in
    // the units the host reads them in. The framework
    // writes hints of its own whenever it resizes the window, so these are
    // written after it.
    void setSizeHints (juce::Point<int> size) const;

    // A window that is never shown, inside the given one, for a host that
    // sizes the window it is given as it likes (suil's GTK 3 wrapper makes
    // it the size it was named, in GTK's logical pixels): the host sizes
    // this one, and the editor's window beside it keeps its own size. Its
    // size and size hints are the size given; 0 where there is no display.
    static unsigned long createSizeStandIn (void* parentWindow, juce::Point<int> size);
    static void resizeSizeStandIn (unsigned long standIn, juce::Point<int> size);
    static void destroySizeStandIn (unsigned long standIn);

    // A shown window inside the given one, larger than any editor, filled
    // with the colour, for the editor's window to sit in: a host may keep
    // every window placed directly in its own from resizing itself (suil's
    // GTK 3 wrapper does, in Debian 13), but the editor's window inside this
    // one stays free to, and the host's window shows as much of it as the
    // host makes room for. 0 where there is no display.
    static unsigned long createFrame (void* parentWindow, juce::Colour colour);
    static void destroyFrame (unsigned long frame);

    // The size of the window this one is embedded in (the host's), in
    // physical pixels; none when there is no such window.
    std::optional<juce::Point<int>> parentSize() const;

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

    // An integer setting of the desktop's settings manager (XSETTINGS, as
    // GNOME's and KDE's and xsettingsd publish them), when it holds one.
    static std::optional<int> desktopSetting (const char* name);

    // The X resources the desktop has loaded (what xrdb keeps on the root
    // window), as one text of "name: value" lines.
    static juce::String desktopResources();

    // Calls onChange on the message thread whenever the desktop's settings
    // manager announces a new value for one of the named settings.
    class DesktopSettingsWatch
    {
    public:
        DesktopSettingsWatch (juce::StringArray names, std::function<void()> onChange);
        ~DesktopSettingsWatch();

    private:
        struct Listener;
        std::unique_ptr<Listener> listener;

        JUCE_DECLARE_NON_COPYABLE (DesktopSettingsWatch)
    };

private:
    unsigned long window;
};
