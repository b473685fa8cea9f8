/*
 * Converts between the probe's 0xRRGGBB pixel grid and 8-bit RGB PNG files through libpng. savePng
 * uses libpng's row-by-row write interface, while loadPng uses the simplified png_image interface.
 */
#include "RgbImage.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace
{
struct FileCloser
{
    void operator() (std::FILE* f) const { std::fclose (f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr int bytesPerRgbPixel = 3;
} // namespace

RgbImage::RgbImage (int w, int h)
    : width (w), height (h), pixels (static_cast<std::size_t> (w) * static_cast<std::size_t> (h), 0)
{
}

bool RgbImage::operator== (const RgbImage& other) const
{
    return width == other.width && height == other.height && pixels == other.pixels;
}

bool RgbImage::savePng (const std::string& path) const
{
    FilePtr file (std::fopen (path.c_str(), "wb"));
    if (file == nullptr || isEmpty())
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    // libpng reports write errors by jumping back here. The write structs are freed here, and the
    // file is closed by its FilePtr.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_init_io (png, file.get());
    png_set_IHDR (png, info, static_cast<png_uint_32> (width), static_cast<png_uint_32> (height), 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    std::vector<png_byte> row (static_cast<std::size_t> (width) * bytesPerRgbPixel);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto rgb = at (x, y);
            auto* out = &row[static_cast<std::size_t> (x) * bytesPerRgbPixel];
            // Each pixel splits into three bytes, so 0x12AB34 gives 0x12, 0xAB and 0x34. The casts
            // keep only the low byte of each shift.
            out[0] = static_cast<png_byte> (rgb >> 16);
            out[1] = static_cast<png_byte> (rgb >> 8);
            out[2] = static_cast<png_byte> (rgb);
        }
        png_write_row (png, row.data());
    }

    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return true;
}

RgbImage RgbImage::loadPng (const std::string& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_file (&image, path.c_str()))
        return {};

    // Asking for PNG_FORMAT_RGB makes libpng convert grey, palette or alpha images to three bytes
    // per pixel. That is why a stride of 0 and an offset of index × 3 read the buffer correctly.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes (PNG_IMAGE_SIZE (image));
    if (! png_image_finish_read (&image, nullptr, bytes.data(), 0, nullptr))
        return {};

    RgbImage result (static_cast<int> (image.width), static_cast<int> (image.height));
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            const auto* in = &bytes[result.index (x, y) * bytesPerRgbPixel];
            result.set (x, y, (std::uint32_t (in[0]) << 16) | (std::uint32_t (in[1]) << 8) | in[2]);
        }
    return result;
}
