/*
 * Opens a non-blocking inotify descriptor on one folder and hands it to the framework's Linux
 * event loop. When the descriptor becomes readable, it drains every queued event and calls the
 * owner's callback once. watch always stops any earlier watch first, so each instance holds at
 * most one descriptor. stop, also run by the destructor, unregisters the callback before closing
 * the descriptor, so the loop never calls back into a destroyed watch.
 */
#include "PresetFolderWatch.h"

#include <juce_events/juce_events.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace
{
// Files created, deleted, moved in or out, or closed after writing inside the folder, plus the
// folder itself being deleted or moved away.
constexpr std::uint32_t folderChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                                        | IN_DELETE_SELF | IN_MOVE_SELF;
} // namespace

PresetFolderWatch::PresetFolderWatch (std::function<void()> callback) : onChange (std::move (callback)) {}

PresetFolderWatch::~PresetFolderWatch()
{
    stop();
}

void PresetFolderWatch::watch (const juce::File& folder)
{
    stop();
    if (! folder.isDirectory())
        return;

    descriptor = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0)
        return;

    if (inotify_add_watch (descriptor, folder.getFullPathName().toRawUTF8(), folderChanges) < 0)
    {
        ::close (descriptor);
        descriptor = -1;
        return;
    }

    juce::LinuxEventLoop::registerFdCallback (descriptor, [this] (int) { readPendingEvents(); });
}

void PresetFolderWatch::stop()
{
    if (descriptor < 0)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (descriptor);
    ::close (descriptor);
    descriptor = -1;
}

// One call for all the events waiting: a save is several of them (the
// temporary file written, then renamed over the preset).
void PresetFolderWatch::readPendingEvents()
{
    alignas (inotify_event) char events[4096];
    bool any = false;
    for (;;)
    {
        // Only whether events arrived matters, so their contents are discarded; the loop ends at
        // the first read that returns nothing and was not interrupted, as on a drained descriptor.
        const auto count = ::read (descriptor, events, sizeof (events));
        if (count > 0)
        {
            any = true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break;
    }

    if (any && onChange != nullptr)
        onChange();
}
