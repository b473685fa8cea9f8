// Leans on the framework's private X11 insides (item 4 of
// FrameworkInternals.h, whose version check this file includes): its display
// connection (XWindowSystem), its lock and its table of X functions
// (X11Symbols), declared only where JUCE_GUI_BASICS_INCLUDE_XHEADERS is
// defined. Only this file defines it, so the X headers' macros reach no other.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "X11Window.h"

#include "FrameworkInternals.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

// The framework reads the desktop's settings manager when it opens the
// display and keeps its copy current as the manager announces changes. Its
// copy is a new object when the manager itself is replaced.
juce::XWindowSystemUtilities::XSettings* frameworkDesktopSettings()
{
    return juce::XWindowSystem::getInstance()->getXSettings();
}

// The framework loads the X library at run time rather than linking it, and
// its table lacks this one function: it is looked up in that library, opened
// only for the call. A handle held for the module's lifetime is closed when
// the module unloads, after the framework has closed its own, and the host
// then crashed on exit (pluginval did, every time).
using ChangeWindowAttributes = int (*) (::Display*, ::Window, unsigned long, XSetWindowAttributes*);

// The framework's windows use a 24-bit true-colour visual, whose pixel value
// is the colour's 0xRRGGBB.
unsigned long toPixel (juce::Colour colour) { return colour.getARGB() & 0xffffffu; }

struct TreePosition
{
    ::Window root = 0;
    ::Window parent = 0;
};

TreePosition positionOf (::Display* display, ::Window window)
{
    TreePosition position;
    ::Window* children = nullptr;
    unsigned int count = 0;
    auto* x = juce::X11Symbols::getInstance();
    if (x->xQueryTree (display, window, &position.root, &position.parent, &children, &count) == 0)
        return {};
    if (children != nullptr)
        x->xFree (children);
    return position;
}

bool hasWmState (::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    const auto wmState = x->xInternAtom (display, "WM_STATE", True);
    if (wmState == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto status = x->xGetWindowProperty (display, window, wmState, 0, 1, False, AnyPropertyType, &type, &format, &items, &remaining, &data);
    if (data != nullptr)
        x->xFree (data);
    return status == Success && type != None;
}

bool isInside (::Display* display, ::Window candidate, ::Window ancestor)
{
    for (auto current = candidate; current != 0;)
    {
        if (current == ancestor)
            return true;
        const auto position = positionOf (display, current);
        if (position.parent == position.root)
            return false;
        current = position.parent;
    }
    return false;
}
// The host's top-level window around a window: the one the window manager
// handles, or the child of the root.
::Window hostTopLevelOf (::Display* display, ::Window window)
{
    auto topLevel = window;
    for (;;)
    {
        const auto position = positionOf (display, topLevel);
        if (position.parent == 0 || position.parent == position.root || hasWmState (display, topLevel))
            return topLevel;
        topLevel = position.parent;
    }
}

::Window focusedWindow (::Display* display)
{
    ::Window focused = 0;
    int revertTo = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focused, &revertTo);
    return focused == PointerRoot ? 0 : focused;
}

// A question to the X server reads whatever events have arrived into the X
// library's queue, where the event loop, which waits on the connection's
// descriptor, no longer sees them: an expose or a drawing's completion left
// there stops the window repainting until something else arrives. They are
// handed to the framework's handler for the connection at once.
void dispatchEventsReadMeanwhile (::Display* display)
{
    auto* x = juce::X11Symbols::getInstance();
    if (x->xEventsQueued (display, QueuedAlready) > 0)
        FrameworkInternals::LinuxEventLoop::invokeEventLoopCallbackForFd (x->xConnectionNumber (display));
}

// Asks the server which window has the keyboard focus and judges it with
// judge (never called when no window has it).
template <typename Judge>
bool judgeFocusedWindow (::Display* display, Judge&& judge)
{
    bool verdict = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto focused = focusedWindow (display);
        verdict = focused != 0 && judge (focused);
    }
    dispatchEventsReadMeanwhile (display);
    return verdict;
}
} // namespace
#endif

X11Window::X11Window (const juce::ComponentPeer& peer)
    : window ((unsigned long) reinterpret_cast<std::uintptr_t> (peer.getNativeHandle()))
{
}

void X11Window::setBackground ([[maybe_unused]] juce::Colour colour) const
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    juce::DynamicLibrary x11 ("libX11.so.6");
    const auto changeWindowAttributes = reinterpret_cast<ChangeWindowAttributes> (x11.getFunction ("XChangeWindowAttributes"));
    if (display == nullptr || window == 0 || changeWindowAttributes == nullptr)
        return;

    // Growing keeps what is drawn where it is (the framework's windows
    // otherwise drop their whole picture on every resize, and show one frame
    // of bare background) and fills only the new part with the colour.
    XSetWindowAttributes attributes {};
    attributes.background_pixel = toPixel (colour);
    attributes.bit_gravity = NorthWestGravity;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    changeWindowAttributes (display, (::Window) window, CWBackPixel | CWBitGravity, &attributes);
    juce::X11Symbols::getInstance()->xFlush (display);
   #endif
}

void X11Window::flush() const
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = frameworkDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xFlush (display);
    }
   #endif
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
// The host reads the hints on a connection of its own, perhaps straight
// after it is named the size: they are in place first. They name the size
// the window wants (its base size), not a smallest and largest: suil's GTK 2
// wrapper, which Ardour embeds editors with, then holds Ardour's window at
// the first size while the editor grows (the preset column).
void writeSizeHints (::Display* display, ::Window window, juce::Point<int> size, bool resize)
{
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* x = juce::X11Symbols::getInstance();
        if (resize)
            x->xResizeWindow (display, window, (unsigned int) size.x, (unsigned int) size.y);
        if (auto* hints = x->xAllocSizeHints())
        {
            hints->flags = PBaseSize;
            hints->base_width = size.x;
            hints->base_height = size.y;
            x->xSetWMNormalHints (display, window, hints);
            x->xFree (hints);
        }
        x->xSync (display, False);
    }
    dispatchEventsReadMeanwhile (display);
}
} // namespace
#endif

void X11Window::setSizeHints ([[maybe_unused]] juce::Point<int> size) const
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = frameworkDisplay(); display != nullptr && window != 0 && size.x > 0 && size.y > 0)
        writeSizeHints (display, (::Window) window, size, false);
   #endif
}

unsigned long X11Window::createSizeStandIn ([[maybe_unused]] void* parentWindow, [[maybe_unused]] juce::Point<int> size)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr || parentWindow == nullptr || size.x <= 0 || size.y <= 0)
        return 0;

    ::Window standIn = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSetWindowAttributes attributes {};
        standIn = juce::X11Symbols::getInstance()->xCreateWindow (display, (::Window) reinterpret_cast<juce::pointer_sized_uint> (parentWindow),
                                                                  0, 0, (unsigned int) size.x, (unsigned int) size.y, 0, 0,
                                                                  InputOnly, nullptr, 0, &attributes);
    }
    if (standIn != 0)
        writeSizeHints (display, standIn, size, false);
    return standIn;
   #else
    return 0;
   #endif
}

void X11Window::resizeSizeStandIn ([[maybe_unused]] unsigned long standIn, [[maybe_unused]] juce::Point<int> size)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = frameworkDisplay(); display != nullptr && standIn != 0 && size.x > 0 && size.y > 0)
        writeSizeHints (display, (::Window) standIn, size, true);
   #endif
}

unsigned long X11Window::createFrame ([[maybe_unused]] void* parentWindow, [[maybe_unused]] juce::Colour colour)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr || parentWindow == nullptr)
        return 0;

    // Larger than the editor at any scale and zoom, well within X's limits.
    constexpr unsigned int frameSide = 8192;
    ::Window frame = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* x = juce::X11Symbols::getInstance();
        XSetWindowAttributes attributes {};
        attributes.background_pixel = toPixel (colour);
        frame = x->xCreateWindow (display, (::Window) reinterpret_cast<juce::pointer_sized_uint> (parentWindow), 0, 0,
                                  frameSide, frameSide, 0, CopyFromParent, InputOutput, nullptr, CWBackPixel, &attributes);
        if (frame != 0)
            x->xMapWindow (display, frame);
        x->xSync (display, False);
    }
    dispatchEventsReadMeanwhile (display);
    return frame;
   #else
    return 0;
   #endif
}

void X11Window::destroyFrame (unsigned long frame)
{
    destroySizeStandIn (frame);
}

void X11Window::destroySizeStandIn ([[maybe_unused]] unsigned long standIn)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = frameworkDisplay(); display != nullptr && standIn != 0)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xDestroyWindow (display, (::Window) standIn);
    }
   #endif
}

std::optional<juce::Point<int>> X11Window::parentSize() const
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0)
        return {};

    std::optional<juce::Point<int>> size;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto position = positionOf (display, (::Window) window);
        XWindowAttributes attributes {};
        if (position.parent != 0 && position.parent != position.root
            && juce::X11Symbols::getInstance()->xGetWindowAttributes (display, position.parent, &attributes) != 0)
            size = juce::Point<int> (attributes.width, attributes.height);
    }
    dispatchEventsReadMeanwhile (display);
    return size;
   #else
    return {};
   #endif
}

bool X11Window::hasKeyboardFocus() const
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0)
        return false;

    return judgeFocusedWindow (display, [&] (::Window focused) { return isInside (display, focused, (::Window) window); });
   #else
    return false;
   #endif
}

bool X11Window::keyboardFocusIsElsewhereInHost() const
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0)
        return false;

    return judgeFocusedWindow (display, [&] (::Window focused)
    {
        return ! isInside (display, focused, (::Window) window)
               && isInside (display, focused, hostTopLevelOf (display, (::Window) window));
    });
   #else
    return false;
   #endif
}

void X11Window::dispatchEventsAlreadyRead()
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = frameworkDisplay())
        dispatchEventsReadMeanwhile (display);
   #endif
}

std::optional<int> X11Window::desktopSetting ([[maybe_unused]] const char* name)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* settings = frameworkDesktopSettings())
        if (const auto setting = settings->getSetting (name); setting.type == juce::XWindowSystemUtilities::XSetting::Type::integer)
            return setting.integerValue;
   #endif
    return {};
}

juce::String X11Window::desktopResources()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return {};

    juce::String resources;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* x = juce::X11Symbols::getInstance();
        const auto property = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "RESOURCE_MANAGER");
        const auto maxLongs = 1L << 16;
        if (property != None)
            if (const juce::XWindowSystemUtilities::GetXProperty text (display, x->xRootWindow (display, 0), property, 0, maxLongs, false, XA_STRING);
                text.success && text.actualType == XA_STRING && text.actualFormat == 8 && text.data != nullptr)
                resources = juce::String::fromUTF8 (reinterpret_cast<const char*> (text.data), (int) text.numItems);
    }
    dispatchEventsReadMeanwhile (display);
    return resources;
   #else
    return {};
   #endif
}

#if JUCE_LINUX || JUCE_BSD
struct X11Window::DesktopSettingsWatch::Listener final : juce::XWindowSystemUtilities::XSettings::Listener
{
    Listener (juce::StringArray namesToWatch, std::function<void()> callback)
        : names (std::move (namesToWatch)), onChange (std::move (callback)), settings (frameworkDesktopSettings())
    {
        if (settings != nullptr)
            settings->addListener (this);
    }

    // A manager that went away took the framework's old copy, and this
    // listener with it.
    ~Listener() override
    {
        if (settings != nullptr && settings == frameworkDesktopSettings())
            settings->removeListener (this);
    }

    void settingChanged (const juce::XWindowSystemUtilities::XSetting& setting) override
    {
        if (names.contains (setting.name))
            onChange();
    }

    const juce::StringArray names;
    const std::function<void()> onChange;
    juce::XWindowSystemUtilities::XSettings* const settings;
};
#else
struct X11Window::DesktopSettingsWatch::Listener
{
    Listener (juce::StringArray, std::function<void()>) {}
};
#endif

X11Window::DesktopSettingsWatch::DesktopSettingsWatch (juce::StringArray names, std::function<void()> onChange)
    : listener (std::make_unique<Listener> (std::move (names), std::move (onChange)))
{
}

X11Window::DesktopSettingsWatch::~DesktopSettingsWatch() = default;

void X11Window::giveKeyboardFocusToHost() const
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0)
        return;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto topLevel = hostTopLevelOf (display, (::Window) window);
        if (topLevel != (::Window) window)
            juce::X11Symbols::getInstance()->xSetInputFocus (display, topLevel, RevertToParent, CurrentTime);
    }
    dispatchEventsReadMeanwhile (display);
   #endif
}
