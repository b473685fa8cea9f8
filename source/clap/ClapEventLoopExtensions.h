#pragma once

#include "abi/ClapExtensions.h"

// The host's run loop serving the framework's: its timers and its watch on
// the framework's file descriptors call into the instance's event loop.
class ClapEventLoopExtensions
{
public:
    static const clap::plugin_timer_support timerSupport;
    static const clap::plugin_posix_fd_support fdSupport;
};
