#include "ClapHostEventLoop.h"

#include "X11Window.h"

ClapHostEventLoop::ClapHostEventLoop (const ClapHostExtensions& hostToUse)
    : host (hostToUse)
{
}

ClapHostEventLoop::~ClapHostEventLoop()
{
    if (! isAttached())
        return;

    if (timerId != clap::invalidId)
        host.timers->unregister_timer (&host.host, timerId);

    (*sharedLoop)->removeHost (host);
}

void ClapHostEventLoop::attach()
{
    if (isAttached())
        return;

    sharedLoop.emplace();
    (*sharedLoop)->addHost (host);

    if (host.timers != nullptr && ! host.timers->register_timer (&host.host, timerPeriodMs, &timerId))
        timerId = clap::invalidId;
}

void ClapHostEventLoop::onTimer (clap::id id)
{
    if (! isAttached() || id != timerId)
        return;

    ClapMessageLoop::dispatchPendingMessages();
    // The host calls the descriptor only when new bytes arrive: events
    // already read into the X library's queue (a repaint of a newly grown
    // part of the window, say) would otherwise wait for the next one.
    X11Window::dispatchEventsAlreadyRead();
}

void ClapHostEventLoop::onFd (int fd)
{
    if (isAttached())
        ClapMessageLoop::dispatchReadyDescriptor (fd);
}
