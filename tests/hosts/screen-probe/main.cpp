// lumaire-screen-probe: what the host acceptance scenarios see of the screen.
//
//   find WIDTH HEIGHT [TIMEOUT_MS]       innermost viewable window of that size: "ID X Y"
//   area ID                              where a window lies on the screen: "X Y WIDTH HEIGHT"
//   toplevel ID                          its host top-level: "ID X Y WIDTH HEIGHT"
//   pixel ID X Y                         colour at a point of the window: "RRGGBB"
//   shot ID FILE.png [X Y W H]           the window (or a part of it) as the screen shows it
//   watch ID X Y W H MS DIR              every distinct picture of that part during MS milliseconds,
//                                        as DIR/frame-NNN.png, and in DIR/visible the part of each
//                                        that the window's ancestors let show; prints their number
//   same A.png B.png                     fails when the two pictures differ; prints how many pixels do
//   check-frames DIR                     fails when a frame in DIR shows, where the window was
//                                        visible, pixels that are neither what was there before
//                                        (DIR/before.png), nor what is there after (DIR/after.png),
//                                        nor a fill colour of the after-picture
//
// Coordinates after ID are relative to the window's top-left corner.
#include "FrameCheck.h"
#include "XScreen.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto findPollInterval = std::chrono::milliseconds (50);
constexpr int maxRecordedFrames = 400;

int usage()
{
    std::fprintf (stderr, "usage: lumaire-screen-probe find|area|toplevel|pixel|shot|watch|same|check-frames ... (see main.cpp)\n");
    return 2;
}

int toInt (const char* text) { return static_cast<int> (std::strtol (text, nullptr, 0)); }
Window toWindow (const char* text) { return static_cast<Window> (std::strtoul (text, nullptr, 0)); }

std::optional<ScreenArea> partOfWindow (const XScreen& screen, Window window, char** rect)
{
    const auto whole = screen.areaOf (window);
    if (! whole || rect == nullptr)
        return whole;
    return ScreenArea { toInt (rect[0]), toInt (rect[1]), toInt (rect[2]), toInt (rect[3]) }.movedBy (whole->x, whole->y);
}

int findWindow (const XScreen& screen, int width, int height, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        if (const auto window = screen.findWindowOfSize (width, height))
        {
            const auto area = screen.areaOf (*window);
            std::printf ("%lu %d %d\n", *window, area ? area->x : 0, area ? area->y : 0);
            return 0;
        }
        if (Clock::now() >= deadline)
            return 1;
        std::this_thread::sleep_for (findPollInterval);
    }
}

int printArea (const std::optional<ScreenArea>& area)
{
    if (! area)
        return 1;
    std::printf ("%d %d %d %d\n", area->x, area->y, area->width, area->height);
    return 0;
}

int printTopLevel (const XScreen& screen, Window window)
{
    const auto top = screen.topLevelOf (window);
    const auto area = top ? screen.areaOf (*top) : std::nullopt;
    if (! area)
        return 1;
    std::printf ("%lu %d %d %d %d\n", *top, area->x, area->y, area->width, area->height);
    return 0;
}

int printPixel (const XScreen& screen, Window window, int x, int y)
{
    const auto area = screen.areaOf (window);
    if (! area)
        return 1;
    const auto image = screen.grab ({ area->x + x, area->y + y, 1, 1 });
    if (image.isEmpty())
        return 1;
    std::printf ("%06X\n", image.at (0, 0));
    return 0;
}

int saveShot (const XScreen& screen, const std::optional<ScreenArea>& area, const std::string& file)
{
    return area && screen.grab (*area).savePng (file) ? 0 : 1;
}

struct RecordedFrame
{
    RgbImage picture;
    ScreenArea visible;
};

std::string frameName (std::size_t index)
{
    char name[32];
    std::snprintf (name, sizeof (name), "frame-%03zu.png", index);
    return name;
}

// Grabs as fast as the display answers; a picture is kept when it (or the
// visible part of the window) differs from the one before, so a flash of
// one frame is not missed. The visible part is asked for before each grab:
// whatever grows in between then counts as not yet the window's.
int watchArea (const XScreen& screen, Window window, const std::optional<ScreenArea>& area, int milliseconds, const std::string& folder)
{
    if (! area)
        return 1;

    std::vector<RecordedFrame> frames;
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
    while (Clock::now() < end && static_cast<int> (frames.size()) < maxRecordedFrames)
    {
        const auto visible = screen.visibleAreaOf (window).value_or (ScreenArea {}).intersectedWith (*area).movedBy (-area->x, -area->y);
        auto picture = screen.grab (*area);
        if (picture.isEmpty())
            continue;
        if (! frames.empty() && picture == frames.back().picture && visible.width == frames.back().visible.width && visible.height == frames.back().visible.height)
            continue;
        frames.push_back ({ std::move (picture), visible });
    }

    auto* list = std::fopen ((folder + "/visible").c_str(), "w");
    if (list == nullptr)
        return 1;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const auto& v = frames[i].visible;
        std::fprintf (list, "%s %d %d %d %d\n", frameName (i).c_str(), v.x, v.y, v.width, v.height);
        if (! frames[i].picture.savePng (folder + "/" + frameName (i)))
        {
            std::fclose (list);
            return 1;
        }
    }
    std::fclose (list);
    std::printf ("%zu\n", frames.size());
    return 0;
}

int comparePictures (const char* first, const char* second)
{
    const auto a = RgbImage::loadPng (first);
    const auto b = RgbImage::loadPng (second);
    if (a.isEmpty() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
    {
        std::printf ("the pictures differ in size\n");
        return 1;
    }

    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.at (x, y) != b.at (x, y) ? 1 : 0;
    std::printf ("%d pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}

int checkFrames (const std::string& folder)
{
    FrameCheck check (RgbImage::loadPng (folder + "/before.png"), RgbImage::loadPng (folder + "/after.png"));
    auto* list = std::fopen ((folder + "/visible").c_str(), "r");
    if (! check.isUsable() || list == nullptr)
    {
        std::fprintf (stderr, "check-frames: %s lacks before.png, after.png or visible, or they differ in size\n", folder.c_str());
        if (list != nullptr)
            std::fclose (list);
        return 2;
    }

    int failures = 0;
    char name[64];
    ScreenArea visible;
    while (std::fscanf (list, "%63s %d %d %d %d", name, &visible.x, &visible.y, &visible.width, &visible.height) == 5)
    {
        const auto foreign = check.countForeignPixels (RgbImage::loadPng (folder + "/" + name), visible);
        if (foreign > check.foreignPixelAllowance())
        {
            std::printf ("%s: %d foreign pixels\n", name, foreign);
            ++failures;
        }
    }
    std::fclose (list);
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();

    const std::string command = argv[1];
    if (command == "same")
        return argc == 4 ? comparePictures (argv[2], argv[3]) : usage();
    if (command == "check-frames")
        return argc == 3 ? checkFrames (argv[2]) : usage();

    const XScreen screen;
    if (! screen.isOpen())
    {
        std::fprintf (stderr, "lumaire-screen-probe: cannot open the display\n");
        return 2;
    }

    if (command == "find" && argc >= 4)
        return findWindow (screen, toInt (argv[2]), toInt (argv[3]), argc >= 5 ? toInt (argv[4]) : 0);
    if (command == "area" && argc == 3)
        return printArea (screen.areaOf (toWindow (argv[2])));
    if (command == "toplevel" && argc == 3)
        return printTopLevel (screen, toWindow (argv[2]));
    if (command == "pixel" && argc == 5)
        return printPixel (screen, toWindow (argv[2]), toInt (argv[3]), toInt (argv[4]));
    if (command == "shot" && (argc == 4 || argc == 8))
        return saveShot (screen, partOfWindow (screen, toWindow (argv[2]), argc == 8 ? argv + 4 : nullptr), argv[3]);
    if (command == "watch" && argc == 9)
        return watchArea (screen, toWindow (argv[2]), partOfWindow (screen, toWindow (argv[2]), argv + 3), toInt (argv[7]), argv[8]);
    return usage();
}
