#pragma once

#include <memory>

// The framework's own arrangement for running its messages in a plug-in
// whose host offers no main-thread callback to the plug-in itself (LV2): a
// thread of the framework dispatches them while no editor is open, and the
// host's UI thread takes over, through the editor's idle calls, while one is.
// Leans on the framework's plug-in wrapper insides (item 5 of
// FrameworkInternals.h).
namespace PluginMessageThread
{
// Held by every plug-in instance: while one exists and no editor is open,
// the framework's message thread runs.
class WhileNoEditor
{
public:
    WhileNoEditor();
    ~WhileNoEditor();

private:
    struct Thread;
    std::unique_ptr<Thread> thread;
};

// Held by every open editor, made and used on the host's UI thread: the
// framework's thread stops, and that thread becomes the message thread.
class HostDriven
{
public:
    HostDriven();
    ~HostDriven();

    // Dispatches the framework's waiting messages, at most a bounded number,
    // so that a component that keeps posting cannot hold the host; whatever
    // is left runs at the next call. Then hands the framework the X events
    // already read into the X library's queue.
    void dispatchPendingMessages();

private:
    struct Loop;
    std::unique_ptr<Loop> loop;
};
} // namespace PluginMessageThread
