/*
 * Forwards the host's timer ticks and descriptor-ready calls to the instance behind the plug-in
 * pointer. The descriptor flags are ignored.
 */
#include "ClapEventLoopExtensions.h"

#include "ClapPluginInstance.h"

const clap::plugin_timer_support ClapEventLoopExtensions::timerSupport {
    [] (const clap::plugin* p, clap::id timerId) { ClapPluginInstance::from (p).onTimer (timerId); },
};

const clap::plugin_posix_fd_support ClapEventLoopExtensions::fdSupport {
    [] (const clap::plugin* p, int fd, std::uint32_t) { ClapPluginInstance::from (p).onFd (fd); },
};
