#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture as 0xRRGGBB pixels, row by row: what the probe grabs from the
// screen and what it writes to, and reads back from, PNG files.
class RgbImage
{
public:
    RgbImage() = default;
    RgbImage (int width, int height);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    bool isEmpty() const noexcept { return pixels.empty(); }

    std::uint32_t at (int x, int y) const { return pixels[index (x, y)]; }
    void set (int x, int y, std::uint32_t rgb) { pixels[index (x, y)] = rgb; }

    bool operator== (const RgbImage& other) const;
    bool operator!= (const RgbImage& other) const { return ! (*this == other); }

    bool savePng (const std::string& path) const;
    static RgbImage loadPng (const std::string& path);

private:
    std::size_t index (int x, int y) const { return static_cast<std::size_t> (y) * static_cast<std::size_t> (width) + static_cast<std::size_t> (x); }

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
