#pragma once

// A rectangle in pixels; on the screen it is measured from the root window's
// top-left corner.
struct ScreenArea
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const noexcept { return width <= 0 || height <= 0; }
    ScreenArea movedBy (int dx, int dy) const noexcept { return { x + dx, y + dy, width, height }; }
};
