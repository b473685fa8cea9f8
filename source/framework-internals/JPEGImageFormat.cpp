// The framework's JPEG image format, for modules that carry no JPEG codec:
// the plug-in draws one PNG and never reads or writes a JPEG, and a codec
// library would tie every module to one distribution's libjpeg soname. The
// framework's own loader (juce_JPEGLoader.cpp) is left out of its graphics
// module by the build (source/framework-internals/FrameworkInternals.cmake);
// this format answers in its place and recognises no image, so the image
// loaders fall through to the formats that are there.

#include <juce_graphics/juce_graphics.h>

namespace juce
{
JPEGImageFormat::JPEGImageFormat() : quality (-1.0f) {}

JPEGImageFormat::~JPEGImageFormat() = default;

void JPEGImageFormat::setQuality (float newQuality) { quality = newQuality; }

String JPEGImageFormat::getFormatName() { return "JPEG"; }

bool JPEGImageFormat::usesFileExtension (const File& file) { return file.hasFileExtension ("jpeg;jpg"); }

bool JPEGImageFormat::canUnderstand (InputStream&) { return false; }

Image JPEGImageFormat::decodeImage (InputStream&) { return {}; }

bool JPEGImageFormat::writeImageToStream (const Image&, OutputStream&) { return false; }
} // namespace juce
