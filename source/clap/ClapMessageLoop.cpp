#include "ClapMessageLoop.h"

#include <algorithm>

ClapMessageLoop::ClapMessageLoop()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    FrameworkInternals::LinuxEventLoop::registerLinuxEventLoopListener (*this);
}

ClapMessageLoop::~ClapMessageLoop()
{
    FrameworkInternals::LinuxEventLoop::deregisterLinuxEventLoopListener (*this);
    handDescriptorsTo (nullptr);
}

void ClapMessageLoop::addHost (const ClapHostExtensions& host)
{
    if (host.fds == nullptr)
        return;

    hostsWithFdSupport.push_back (&host);
    if (holder == nullptr)
        handDescriptorsTo (&host);
}

void ClapMessageLoop::removeHost (const ClapHostExtensions& host)
{
    hostsWithFdSupport.erase (std::remove (hostsWithFdSupport.begin(), hostsWithFdSupport.end(), &host),
                              hostsWithFdSupport.end());

    if (holder == &host)
        handDescriptorsTo (hostsWithFdSupport.empty() ? nullptr : hostsWithFdSupport.front());
}

// The format has no call to replace a host's set of descriptors, so the whole
// set is withdrawn and registered again, with the same or the next host.
void ClapMessageLoop::handDescriptorsTo (const ClapHostExtensions* newHolder)
{
    if (holder != nullptr)
        for (const auto fd : heldDescriptors)
            holder->fds->unregister_fd (&holder->host, fd);

    heldDescriptors.clear();
    holder = newHolder;

    if (holder == nullptr)
        return;

    for (const auto fd : FrameworkInternals::LinuxEventLoop::getRegisteredFds())
        if (holder->fds->register_fd (&holder->host, fd, clap::POSIX_FD_READ))
            heldDescriptors.push_back (fd);
}

void ClapMessageLoop::fdCallbacksChanged()
{
    handDescriptorsTo (holder);
}

void ClapMessageLoop::dispatchReadyDescriptor (int fd)
{
    FrameworkInternals::LinuxEventLoop::invokeEventLoopCallbackForFd (fd);
}

// Bounded, so that a component that keeps posting messages cannot hold the
// host's main thread; whatever is left runs at the next call.
void ClapMessageLoop::dispatchPendingMessages()
{
    constexpr int maxRounds = 64;

    for (int round = 0; round < maxRounds; ++round)
        if (! FrameworkInternals::dispatchNextPendingMessage())
            return;
}
