#pragma once

#include "ClapMessageLoop.h"

#include <optional>

// One plug-in instance's part in running the framework's message loop from
// its host: a host timer that dispatches pending messages, and the shared
// file descriptors while this host holds them. Attached from the main thread
// after init (hosts need not accept registrations inside it), released when
// the instance goes. Without the host's timer support the plug-in makes no
// editor, since nothing would then drive its window.
class ClapHostEventLoop
{
public:
    explicit ClapHostEventLoop (const ClapHostExtensions& host);
    ~ClapHostEventLoop();

    // Main thread; does nothing once attached.
    void attach();
    bool isAttached() const noexcept { return sharedLoop.has_value(); }
    bool canDriveEditor() const noexcept { return host.timers != nullptr; }

    void onTimer (clap::id timerId);
    void onFd (int fd);

private:
    static constexpr std::uint32_t timerPeriodMs = 16;

    const ClapHostExtensions& host;
    std::optional<juce::SharedResourcePointer<ClapMessageLoop>> sharedLoop;
    clap::id timerId = clap::invalidId;

    JUCE_DECLARE_NON_COPYABLE (ClapHostEventLoop)
};
