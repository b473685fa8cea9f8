/*
 * Fills a hidden temporary file beside the target, checking open, write and flush, and closes it
 * when its scope ends, before the rename replaces the target.
 */
#include "AtomicFile.h"

bool AtomicFile::write (const juce::File& target, const void* data, size_t size, size_t bufferSize)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile(), bufferSize);
        if (! out.openedOk() || ! out.write (data, size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
