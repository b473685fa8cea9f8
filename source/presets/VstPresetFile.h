#pragma once

#include <juce_core/juce_core.h>

// Reads the component-state chunk out of a VST 3 preset file (".vstpreset"):
// a 48-byte header whose last field is the offset of the chunk list, the
// chunks, then the list naming each chunk's id, offset and size.
class VstPresetFile
{
public:
    static constexpr int headerSize = 48;

    // The "Comp" chunk, or an empty block when the data is not a usable preset.
    static juce::MemoryBlock componentState (const void* data, size_t size);
};
