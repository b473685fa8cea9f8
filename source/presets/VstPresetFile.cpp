#include "VstPresetFile.h"

namespace
{
constexpr int listOffsetField = 40;
constexpr int listEntrySize = 20; // id (4), offset (8), size (8)

juce::int64 readInt64 (const char* bytes)
{
    return (juce::int64) juce::ByteOrder::littleEndianInt64 (bytes);
}
} // namespace

juce::MemoryBlock VstPresetFile::componentState (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    const auto total = (juce::int64) size;
    if (bytes == nullptr || total < headerSize || std::memcmp (bytes, "VST3", 4) != 0)
        return {};

    const auto listOffset = readInt64 (bytes + listOffsetField);
    if (listOffset < headerSize || listOffset > total - 8 || std::memcmp (bytes + listOffset, "List", 4) != 0)
        return {};

    const auto entries = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + listOffset + 4);
    for (juce::int64 i = 0; i < entries; ++i)
    {
        const auto entry = listOffset + 8 + i * listEntrySize;
        if (entry > total - listEntrySize)
            break;
        if (std::memcmp (bytes + entry, "Comp", 4) != 0)
            continue;

        const auto offset = readInt64 (bytes + entry + 4);
        const auto chunkSize = readInt64 (bytes + entry + 12);
        if (offset < 0 || chunkSize < 0 || offset > total || chunkSize > total - offset)
            return {};
        return juce::MemoryBlock (bytes + offset, (size_t) chunkSize);
    }
    return {};
}
