#pragma once

#include "ClapHostExtensions.h"

#include "FrameworkInternals.h"

#include <vector>

// The framework's message loop, run on the host's main thread instead of a
// thread of the plug-in's own. All instances of this module share the
// framework's one message queue and its file descriptors (the queue's own,
// the X11 connection); the descriptors are registered with one host's fd
// support at a time and handed on when that instance goes, the way the
// framework's VST 3 wrapper attaches them to one of its hosts' run loops.
// Main thread only; instances share it through a SharedResourcePointer.
class ClapMessageLoop final : private FrameworkInternals::LinuxEventLoopListener
{
public:
    ClapMessageLoop();
    ~ClapMessageLoop() override;

    void addHost (const ClapHostExtensions& host);
    void removeHost (const ClapHostExtensions& host);

    static void dispatchReadyDescriptor (int fd);
    static void dispatchPendingMessages();

private:
    void fdCallbacksChanged() override;
    void handDescriptorsTo (const ClapHostExtensions* newHolder);

    std::vector<const ClapHostExtensions*> hostsWithFdSupport;
    const ClapHostExtensions* holder = nullptr;
    std::vector<int> heldDescriptors;

    JUCE_DECLARE_NON_COPYABLE (ClapMessageLoop)
};
