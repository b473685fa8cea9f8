#pragma once

#include <utility>

// A plain X11 window, made with Xlib on its own connection, for a plug-in
// editor to embed into, as a host's window would be. Make it before the
// plug-in opens its own connection.
class TestXParentWindow
{
public:
    TestXParentWindow (int width, int height);
    ~TestXParentWindow();

    TestXParentWindow (const TestXParentWindow&) = delete;
    TestXParentWindow& operator= (const TestXParentWindow&) = delete;

    bool isValid() const noexcept { return window != 0; }
    unsigned long getWindow() const noexcept { return window; }

    // The children the X server lists for this window.
    int countChildren() const;

    // The size of its first child (the embedded editor's window); 0 x 0
    // when it has none.
    std::pair<int, int> firstChildSize() const;

    // The size of any window, 0 x 0 for none.
    std::pair<int, int> sizeOf (unsigned long otherWindow) const;

    // Gives the window a new size, as a host does when it follows a plug-in.
    void resize (int width, int height);

private:
    void* display = nullptr;
    unsigned long window = 0;
};
