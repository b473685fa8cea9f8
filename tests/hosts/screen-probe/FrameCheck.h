#pragma once

#include "RgbImage.h"
#include "ScreenArea.h"

#include <cstdint>
#include <unordered_set>

// Judges the frames recorded while a window changes (the preset column
// opening, say) against the settled pictures before and after the change.
// A pixel is accounted for when it still shows what was there before, when
// it already shows what is there after, or when it has one of the colours
// that fill whole areas of the settled after-picture (a panel drawn before
// its text, for instance). Anything else - a white strip that no part of
// the editor paints - is foreign.
class FrameCheck
{
public:
    FrameCheck (RgbImage before, RgbImage after);

    bool isUsable() const noexcept;
    // Only the pixels inside `editorPart` count: the rest of the picture was
    // not the editor's at that moment (a window manager's frame growing
    // ahead of the host window inside it, say).
    int countForeignPixels (const RgbImage& frame, const ScreenArea& editorPart) const;
    // Below this share of a frame, foreign pixels are taken for anti-aliased
    // text caught half-way, not for a flash.
    int foreignPixelAllowance() const noexcept;

private:
    bool isAccountedFor (const RgbImage& frame, int x, int y) const;

    static constexpr double fillColourShare = 0.01;
    static constexpr double foreignShareAllowed = 0.005;

    RgbImage before;
    RgbImage after;
    std::unordered_set<std::uint32_t> fillColours;
};
