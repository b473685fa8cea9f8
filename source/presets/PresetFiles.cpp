#include "PresetFiles.h"

#include "StateDocumentParser.h"
#include "VstPresetFile.h"

#include <sys/stat.h>

namespace
{
constexpr size_t maxFileNameBytes = 255;

bool isRegularFileWithinLimit (const juce::File& file)
{
    struct stat info;
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)
           && info.st_size <= PresetFiles::maxFileSize;
}

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}
} // namespace

std::optional<juce::MemoryBlock> PresetFiles::readBounded (const juce::File& file)
{
    // A FIFO or device would block or never end; anything else above the
    // limit is not a preset.
    if (! isRegularFileWithinLimit (file))
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) maxFileSize + 1);
    if (in.getStatus().failed() || (juce::int64) data.getSize() > maxFileSize)
        return std::nullopt;
    return data;
}

std::optional<juce::String> PresetFiles::readUserPreset (const juce::File& file)
{
    auto data = readBounded (file);
    if (! data.has_value())
        return std::nullopt;

    // The framework's decoder skips a UTF-8 byte-order mark and then reads
    // the first byte after it even when nothing follows: for a file holding
    // only the mark, one byte past the data. A zero there keeps that read
    // inside the block and ends the text.
    const auto size = data->getSize();
    data->append ("", 1);
    return juce::String::createStringFromData (data->getData(), (int) size);
}

std::optional<juce::String> PresetFiles::readFactoryPreset (const juce::File& file)
{
    const auto data = readBounded (file);
    if (! data.has_value())
        return std::nullopt;
    return VstPresetFile::stateDocument (data->getData(), data->getSize());
}

std::unique_ptr<juce::XmlElement> PresetFiles::parseDocument (const juce::String& text)
{
    return StateDocumentParser::parse (text);
}

bool PresetFiles::isSafeName (const juce::String& name)
{
    if (name.trim().isEmpty() || name.startsWithChar ('.') || name.contains ("..") || name.containsAnyOf ("/\\"))
        return false;

    for (auto c : name)
        if (isControlCharacter (c))
            return false;

    return (name + userPresetExtension).getNumBytesAsUTF8() <= maxFileNameBytes;
}
