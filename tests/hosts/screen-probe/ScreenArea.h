/*
 * Holds a rectangle as an origin plus a size, with half-open containment, so x + width lies just
 * outside it.
 */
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

    ScreenArea intersectedWith (const ScreenArea& other) const noexcept
    {
        const auto left = x > other.x ? x : other.x;
        const auto top = y > other.y ? y : other.y;
        const auto right = x + width < other.x + other.width ? x + width : other.x + other.width;
        const auto bottom = y + height < other.y + other.height ? y + height : other.y + other.height;
        // Areas that do not overlap give a zero width or height, which isEmpty treats as empty.
        // For example, {0,0,10,10} with {20,0,5,5} gives {20,0,0,5}.
        return { left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0 };
    }

    bool contains (int px, int py) const noexcept { return px >= x && py >= y && px < x + width && py < y + height; }
};
