/*
 * Counts the pixels of an in-between frame that neither settled picture explains. The constructor
 * tallies each colour of the after-picture and keeps, as fill colours, those covering at least
 * fillColourShare of it. countForeignPixels then tests each pixel inside the editor's area against
 * the before-picture, the after-picture and those fill colours.
 */
#include "FrameCheck.h"

#include <unordered_map>

FrameCheck::FrameCheck (RgbImage b, RgbImage a)
    : before (std::move (b)), after (std::move (a))
{
    std::unordered_map<std::uint32_t, int> counts;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            ++counts[after.at (x, y)];

    const auto area = static_cast<double> (after.getWidth()) * after.getHeight();
    for (const auto& [colour, count] : counts)
        if (count >= area * fillColourShare)
            fillColours.insert (colour);
}

bool FrameCheck::isUsable() const noexcept
{
    return ! after.isEmpty() && before.getWidth() == after.getWidth() && before.getHeight() == after.getHeight();
}

int FrameCheck::foreignPixelAllowance() const noexcept
{
    return static_cast<int> (static_cast<double> (after.getWidth()) * after.getHeight() * foreignShareAllowed);
}

bool FrameCheck::isAccountedFor (const RgbImage& frame, int x, int y) const
{
    const auto colour = frame.at (x, y);
    return colour == before.at (x, y) || colour == after.at (x, y) || fillColours.count (colour) > 0;
}

int FrameCheck::countForeignPixels (const RgbImage& frame, const ScreenArea& editorPart) const
{
    // A frame of another size cannot be compared pixel by pixel, so all of its pixels count as
    // foreign.
    if (frame.getWidth() != after.getWidth() || frame.getHeight() != after.getHeight())
        return frame.getWidth() * frame.getHeight();

    int foreign = 0;
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (editorPart.contains (x, y) && ! isAccountedFor (frame, x, y))
                ++foreign;
    return foreign;
}
