#pragma once

#include "abi/ClapExtensions.h"

// The host and the extensions of it that the plug-in uses, looked up once
// when the plug-in is initialised. An extension whose table lacks a function
// the plug-in calls counts as absent.
class ClapHostExtensions
{
public:
    explicit ClapHostExtensions (const clap::host& host);

    const clap::host& host;
    const clap::host_params* params = nullptr;
    const clap::host_tail* tail = nullptr;
    const clap::host_gui* gui = nullptr;
    const clap::host_timer_support* timers = nullptr;
    const clap::host_posix_fd_support* fds = nullptr;
    const clap::host_thread_check* threadCheck = nullptr;
    const clap::host_preset_load* presetLoad = nullptr;

    // Without the host's thread-check, true: the caller is then trusted to
    // keep to the format's rules.
    bool isMainThread() const;

    void requestCallback() const;
    void requestFlush() const;
    void rescanParameterValues() const;
    void tailChanged() const;
    bool requestResize (int width, int height) const;
    void presetLoaded (std::uint32_t locationKind, const char* location, const char* loadKey) const;
    void presetLoadFailed (std::uint32_t locationKind, const char* location, const char* loadKey, const char* message) const;
};
