#pragma once

#include <juce_core/juce_core.h>

// Writes a whole file or nothing: the bytes go to a hidden temporary file in
// the target's folder, which then replaces the target by a rename. A write
// that fails half-way (disk full, no permission) leaves the target as it was
// and no stray file that a folder listing would show.
class AtomicFile
{
public:
    static bool write (const juce::File& target, const void* data, size_t size, size_t bufferSize = 16384);
};
