/*
 * Checks the resources compiled into BinaryData: the five names and their file names in list
 * order, lookup by name with its failure cases, byte equality with the files on disk, and that the
 * logo decodes as a 625 by 51 image of white pixels on transparency.
 */
#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

TEST (EmbeddedResources, ListsFiveResourcesInOrder)
{
    const char* names[] = { "logo_png", "Ambient_Wash_vstpreset", "Guitar_Starting_Point_vstpreset",
                            "Long_Verb_vstpreset", "Sheltering_Sky_vstpreset" };
    const char* files[] = { "logo.png", "Ambient_Wash.vstpreset", "Guitar_Starting_Point.vstpreset",
                            "Long_Verb.vstpreset", "Sheltering_Sky.vstpreset" };
    ASSERT_EQ (BinaryData::namedResourceListSize, 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], names[i]);
        EXPECT_STREQ (BinaryData::originalFilenames[i], files[i]);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (names[i]), files[i]);
    }
    // Lookup goes by resource name only; a preset's display name is not one.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("Sheltering Sky"), nullptr);
}

TEST (EmbeddedResources, LooksUpByName)
{
    const juce::File resources (LUMAIRE_RESOURCES_DIR);
    const struct { const char* name; const char* file; } cases[] = {
        { "logo_png", "logo.png" }, { "Long_Verb_vstpreset", "Long_Verb.vstpreset" },
    };
    for (const auto& c : cases)
    {
        // Starts at -1 so that the checks show getNamedResource writing the size, also when the
        // lookup fails.
        int size = -1;
        const char* data = BinaryData::getNamedResource (c.name, size);
        juce::MemoryBlock onDisk;
        resources.getChildFile (c.file).loadFileAsData (onDisk);
        ASSERT_NE (data, nullptr) << c.name;
        EXPECT_EQ (juce::MemoryBlock (data, (size_t) size), onDisk) << c.name;
        // Reads the byte just past the size: the embedded data carries a terminating zero there.
        EXPECT_EQ (data[size], 0) << "resources end with a zero byte";
    }

    // A file name, an empty name and a name missing its suffix all fail to match.
    for (const char* unknown : { "logo.png", "", "Long_Verb" })
    {
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (unknown, size), nullptr) << unknown;
        EXPECT_EQ (size, 0);
    }
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, LogoIsA625By51RgbaImage)
{
    const auto image = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 625);
    EXPECT_EQ (image.getHeight(), 51);
    EXPECT_TRUE (image.hasAlphaChannel());

    // 8-bit RGBA, not interlaced, straight from the file header.
    const auto* png = reinterpret_cast<const unsigned char*> (BinaryData::logo_png);
    // Offsets in the PNG header: after the 8-byte signature and the IHDR chunk's length, type,
    // width and height come the bit depth (24) and colour type (25), then compression, filter and
    // the interlace method (28).
    EXPECT_EQ (png[24], 8);
    EXPECT_EQ (png[25], 6);
    EXPECT_EQ (png[28], 0);

    // White artwork on a transparent background.
    int opaque = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getAlpha() == 255)
            {
                ++opaque;
                // Every fully opaque pixel must be pure white; partly transparent edge pixels are
                // not checked.
                EXPECT_EQ (pixel.getARGB(), 0xFFFFFFFFu);
            }
        }
    EXPECT_GT (opaque, 1000);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}
