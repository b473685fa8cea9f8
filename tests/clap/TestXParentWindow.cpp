/*
 * Owns an Xlib connection and one mapped top-level window for an editor to embed into, and answers
 * questions about that window's children and sizes. Each query first calls XSync, so the server
 * has handled every request sent on this connection before it answers. When no display can be
 * opened, window stays 0 and every query returns 0 or 0 x 0.
 */
#include "TestXParentWindow.h"

#include <X11/Xlib.h>

#include <initializer_list>

TestXParentWindow::TestXParentWindow (int width, int height)
{
    // A null name makes Xlib use the DISPLAY environment variable.
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;
    display = d;

    // A desktop's window manager provides these; a bare virtual display has
    // none, and the framework, which only looks them up, would then send
    // requests naming no atom at all.
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (d, name, False);

    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, (unsigned) width, (unsigned) height, 0, 0, 0);
    XMapWindow (d, window);
    // Waits until the server has created and mapped the window, so its id is usable as soon as the
    // constructor returns.
    XSync (d, False);
}

TestXParentWindow::~TestXParentWindow()
{
    if (display == nullptr)
        return;
    auto* d = static_cast<Display*> (display);
    if (window != 0)
        XDestroyWindow (d, window);
    XCloseDisplay (d);
}

int TestXParentWindow::countChildren() const
{
    if (window == 0)
        return 0;
    auto* d = static_cast<Display*> (display);
    XSync (d, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // XQueryTree returns 0 on failure; on success the children array is allocated by Xlib and must
    // be released with XFree.
    if (XQueryTree (d, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return (int) count;
}

void TestXParentWindow::resize (int width, int height)
{
    if (window == 0)
        return;
    auto* d = static_cast<Display*> (display);
    XResizeWindow (d, window, (unsigned) width, (unsigned) height);
    XSync (d, False);
}

std::pair<int, int> TestXParentWindow::firstChildSize() const
{
    if (window == 0)
        return {};
    auto* d = static_cast<Display*> (display);
    XSync (d, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, window, &root, &parent, &children, &count) == 0)
        return {};

    // The size is read before XFree, while children still points at live memory.
    const auto size = count > 0 ? sizeOf (children[0]) : std::pair<int, int>();
    if (children != nullptr)
        XFree (children);
    return size;
}

std::pair<int, int> TestXParentWindow::sizeOf (unsigned long otherWindow) const
{
    if (display == nullptr || otherWindow == 0)
        return {};
    auto* d = static_cast<Display*> (display);
    XSync (d, False);
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (d, otherWindow, &attributes) == 0)
        return {};
    return { attributes.width, attributes.height };
}
