#include "ClapHostEventLoop.h"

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
    if (isAttached() && id == timerId)
        ClapMessageLoop::dispatchPendingMessages();
}

void ClapHostEventLoop::onFd (int fd)
{
    if (isAttached())
        ClapMessageLoop::dispatchReadyDescriptor (fd);
}
