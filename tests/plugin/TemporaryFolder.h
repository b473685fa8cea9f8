#pragma once

#include <juce_core/juce_core.h>

// A folder of one test's own, made empty and removed with everything in it
// (made writable again first) when the test ends.
struct TemporaryFolder
{
    juce::File folder = juce::File::createTempFile ("lumaire-test");

    TemporaryFolder() { folder.createDirectory(); }

    ~TemporaryFolder()
    {
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    // A file of the folder replaced by the given bytes (none: an empty file).
    juce::File write (const juce::String& name, const void* data, size_t size) const
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        out.write (data, size);
        return file;
    }

    juce::File write (const juce::String& name, const std::string& text) const { return write (name, text.data(), text.size()); }
};
