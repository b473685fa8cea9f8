/*
 * Locates and reads windows on an X display for the probe. The constructor opens the default
 * display and keeps its root window. findWindowOfSize searches the viewable tree for a window of a
 * given size; areaOf, visibleAreaOf and topLevelOf place a window relative to the root; and grab
 * copies an area of the root into an RgbImage. X errors are ignored process-wide, so a failing
 * query shows up only as a zero status.
 */
#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <memory>

namespace
{
struct XFreer
{
    void operator() (void* p) const { if (p != nullptr) XFree (p); }
};

struct XImageDestroyer
{
    void operator() (XImage* image) const { XDestroyImage (image); }
};

int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

XScreen::XScreen()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    // Windows come and go while the probe walks the tree: a vanished one is
    // simply not a match.
    XSetErrorHandler (ignoreXErrors);
    root = DefaultRootWindow (display);
}

XScreen::~XScreen()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

std::optional<Window> XScreen::findWindowOfSize (int width, int height) const
{
    return findInnermost (root, width, height);
}

// The search is depth first, and a matching descendant is preferred over the window itself, so the
// deepest viewable match under the topmost children wins. An unviewable window is skipped together
// with its whole subtree.
std::optional<Window> XScreen::findInnermost (Window parent, int width, int height) const
{
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &rootReturn, &parentReturn, &children, &count) == 0)
        return std::nullopt;
    // The holder frees the child list on every return path, and XFreer skips a null list.
    std::unique_ptr<Window, XFreer> holder (children);

    // Last child first: it is the one on top.
    for (auto i = count; i-- > 0;)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;

        if (auto inner = findInnermost (children[i], width, height))
            return inner;

        if (attributes.width == width && attributes.height == height)
            return children[i];
    }
    return std::nullopt;
}

std::optional<ScreenArea> XScreen::areaOf (Window window) const
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes (display, window, &attributes) == 0)
        return std::nullopt;

    int x = 0, y = 0;
    Window child = 0;
    // The window's origin (0, 0) is translated into root coordinates, which gives its position on
    // the screen.
    if (! XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child))
        return std::nullopt;

    return ScreenArea { x, y, attributes.width, attributes.height };
}

Window XScreen::parentOf (Window window) const
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &rootReturn, &parent, &children, &count) == 0)
        return 0;
    std::unique_ptr<Window, XFreer> holder (children);
    return parent;
}

std::optional<ScreenArea> XScreen::visibleAreaOf (Window window) const
{
    auto visible = areaOf (window);
    // The window's area is clipped by each ancestor below the root. For example, a 300-wide window
    // at x 100 inside a 250-wide parent at x 0 keeps x 100 and a width of 150. If any ancestor's
    // area cannot be read, the result is empty.
    for (auto ancestor = parentOf (window); visible && ancestor != 0 && ancestor != root; ancestor = parentOf (ancestor))
    {
        const auto ancestorArea = areaOf (ancestor);
        if (! ancestorArea)
            return std::nullopt;
        visible = visible->intersectedWith (*ancestorArea);
    }
    return visible;
}

bool XScreen::hasWmState (Window window) const
{
    // With only_if_exists set to True, the atom is None when no client has ever created WM_STATE,
    // and then no window can carry the property.
    const auto wmState = XInternAtom (display, "WM_STATE", True);
    if (wmState == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Only the property's presence matters, shown by a type other than None, so reading a single
    // item is enough.
    const auto status = XGetWindowProperty (display, window, wmState, 0, 1, False, AnyPropertyType, &type, &format, &items, &remaining, &data);
    std::unique_ptr<unsigned char, XFreer> holder (data);
    return status == Success && type != None;
}

std::optional<Window> XScreen::topLevelOf (Window window) const
{
    // The walk climbs parents until a window carries WM_STATE. If none does, it stops at the child
    // of the root that holds the window. A failed query yields nothing.
    for (auto current = window;;)
    {
        if (hasWmState (current))
            return current;

        const auto parent = parentOf (current);
        if (parent == 0)
            return std::nullopt;
        if (parent == root)
            return current;
        current = parent;
    }
}

// Only the part on the screen can be read (a window that is being placed
// may still hang over an edge); the rest of the picture stays black.
RgbImage XScreen::grab (const ScreenArea& area) const
{
    if (area.isEmpty())
        return {};

    const auto screen = areaOf (root);
    // Without a readable root area, nothing can be grabbed.
    const auto onScreen = screen ? area.intersectedWith (*screen) : ScreenArea {};
    if (onScreen.isEmpty())
        return {};

    std::unique_ptr<XImage, XImageDestroyer> image (
        XGetImage (display, root, onScreen.x, onScreen.y, static_cast<unsigned> (onScreen.width), static_cast<unsigned> (onScreen.height), AllPlanes, ZPixmap));
    if (image == nullptr)
        return {};

    // The probe runs on 24-bit true-colour displays, where a pixel value is 0xRRGGBB.
    RgbImage result (area.width, area.height);
    for (int y = 0; y < onScreen.height; ++y)
        for (int x = 0; x < onScreen.width; ++x)
            result.set (onScreen.x - area.x + x, onScreen.y - area.y + y, static_cast<std::uint32_t> (XGetPixel (image.get(), x, y)) & 0xffffffu);
    return result;
}
