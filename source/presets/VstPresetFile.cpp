/*
 * Finds a preset file's state document by searching for the first XML declaration and taking
 * everything up to the first zero byte or the end of the data. stateDocument turns those bytes
 * into a string, and stateBlob checks the eight bytes before the document against the blob header
 * and returns the header, the text and its zero byte together. Both go through findDocument, so
 * they agree on where the document lies.
 */
#include "VstPresetFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const char xmlDeclarationStart[] = "<?xml";
constexpr juce::uint32 stateBlobMagic = 0x21324356; // "VC2!"
constexpr size_t blobHeaderSize = 8;                // the magic number, then the text's length
} // namespace

std::optional<VstPresetFile::Span> VstPresetFile::findDocument (const void* data, size_t size)
{
    const auto declarationLength = std::strlen (xmlDeclarationStart);
    // Data no longer than the declaration can hold no document; with size 5 the function returns
    // nothing.
    if (data == nullptr || size <= declarationLength)
        return std::nullopt;

    const auto* begin = static_cast<const unsigned char*> (data);
    const auto* end = begin + size;
    const auto* start = std::search (begin, end, xmlDeclarationStart, xmlDeclarationStart + declarationLength);
    if (start == end)
        return std::nullopt;

    // When no zero byte follows, stop is end, and the length runs to the end of the data.
    const auto* stop = std::find (start, end, (unsigned char) 0);
    return Span { (size_t) (start - begin), (size_t) (stop - start) };
}

std::optional<juce::String> VstPresetFile::stateDocument (const void* data, size_t size)
{
    const auto document = findDocument (data, size);
    if (! document.has_value())
        return std::nullopt;

    const auto* text = static_cast<const unsigned char*> (data) + document->start;
    std::vector<juce::juce_wchar> characters (text, text + document->length);
    // The terminator ends the UTF-32 text, which the string constructor reads up to a zero.
    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}

juce::MemoryBlock VstPresetFile::stateBlob (const void* data, size_t size)
{
    const auto document = findDocument (data, size);
    // With start 20, length 80 and size 100, start plus length equals size, so no zero byte
    // follows the text and the result is empty.
    if (! document.has_value() || document->start < blobHeaderSize || document->start + document->length >= size)
        return {};

    const auto* blob = static_cast<const char*> (data) + document->start - blobHeaderSize;
    if (juce::ByteOrder::littleEndianInt (blob) != stateBlobMagic
        || juce::ByteOrder::littleEndianInt (blob + 4) != (juce::uint32) document->length)
        return {};

    // The size counts the header, the text and the trailing zero byte that the bounds check
    // guaranteed.
    return { blob, blobHeaderSize + document->length + 1 };
}
