#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Tells its owner, on the message thread, when files appear in a folder,
// leave it or are rewritten there (another instance saving a preset, a
// file manager), through the kernel's notification of the folder's changes
// on the framework's run loop, which hosts serve as they serve the editor.
// Watches one folder at a time; a folder that does not exist is not watched.
class PresetFolderWatch
{
public:
    explicit PresetFolderWatch (std::function<void()> onChange);
    ~PresetFolderWatch();

    void watch (const juce::File& folder);
    void stop();
    bool isWatching() const noexcept { return descriptor >= 0; }

private:
    void readPendingEvents();

    std::function<void()> onChange;
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (PresetFolderWatch)
};
