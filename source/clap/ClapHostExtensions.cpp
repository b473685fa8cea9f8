/*
 * Asks the host once for each extension at construction. A table pointer is kept only when every
 * function the plug-in later calls through it is non-null, so the forwarding methods below need
 * test only the table pointer. Each forwarding method does nothing, or returns false, when its
 * extension is absent. The host is held by reference, so it must outlive this object.
 */
#include "ClapHostExtensions.h"

#include <initializer_list>

namespace
{
template <typename Extension>
const Extension* lookUp (const clap::host& host, const char* id)
{
    // A host without get_extension offers no extensions, and every lookup then yields null.
    if (host.get_extension == nullptr)
        return nullptr;
    return static_cast<const Extension*> (host.get_extension (&host, id));
}
} // namespace

ClapHostExtensions::ClapHostExtensions (const clap::host& hostToUse)
    : host (hostToUse)
{
    if (auto* p = lookUp<clap::host_params> (host, clap::extParams); p != nullptr && p->rescan != nullptr && p->request_flush != nullptr)
        params = p;

    if (auto* t = lookUp<clap::host_tail> (host, clap::extTail); t != nullptr && t->changed != nullptr)
        tail = t;

    if (auto* g = lookUp<clap::host_gui> (host, clap::extGui); g != nullptr && g->request_resize != nullptr)
        gui = g;

    if (auto* t = lookUp<clap::host_timer_support> (host, clap::extTimerSupport);
        t != nullptr && t->register_timer != nullptr && t->unregister_timer != nullptr)
        timers = t;

    if (auto* f = lookUp<clap::host_posix_fd_support> (host, clap::extPosixFdSupport);
        f != nullptr && f->register_fd != nullptr && f->unregister_fd != nullptr)
        fds = f;

    if (auto* c = lookUp<clap::host_thread_check> (host, clap::extThreadCheck);
        c != nullptr && c->is_main_thread != nullptr)
        threadCheck = c;

    // The final id is tried before the draft one, and the first complete table wins. The
    // presetLoad == nullptr test keeps the draft table from replacing one already found.
    for (const char* id : { clap::extPresetLoad, clap::extPresetLoadDraft })
        if (auto* l = lookUp<clap::host_preset_load> (host, id);
            presetLoad == nullptr && l != nullptr && l->on_error != nullptr && l->loaded != nullptr)
            presetLoad = l;
}

bool ClapHostExtensions::isMainThread() const { return threadCheck == nullptr || threadCheck->is_main_thread (&host); }

void ClapHostExtensions::requestCallback() const
{
    if (host.request_callback != nullptr)
        host.request_callback (&host);
}

void ClapHostExtensions::requestFlush() const
{
    if (params != nullptr)
        params->request_flush (&host);
}

void ClapHostExtensions::rescanParameterValues() const
{
    if (params != nullptr)
        params->rescan (&host, clap::PARAM_RESCAN_VALUES);
}

void ClapHostExtensions::tailChanged() const
{
    if (tail != nullptr)
        tail->changed (&host);
}

bool ClapHostExtensions::requestResize (int width, int height) const
{
    // Precondition: width and height are zero or more, since they are cast straight to unsigned.
    // With no gui extension, the request counts as refused.
    return gui != nullptr && gui->request_resize (&host, (std::uint32_t) width, (std::uint32_t) height);
}

void ClapHostExtensions::presetLoaded (std::uint32_t locationKind, const char* location, const char* loadKey) const
{
    if (presetLoad != nullptr)
        presetLoad->loaded (&host, locationKind, location, loadKey);
}

void ClapHostExtensions::presetLoadFailed (std::uint32_t locationKind, const char* location, const char* loadKey,
                                           const char* message) const
{
    // The failure is reported with no operating-system error code, and the message text is passed
    // on as given.
    constexpr std::int32_t noSystemError = 0;
    if (presetLoad != nullptr)
        presetLoad->on_error (&host, locationKind, location, loadKey, noSystemError, message);
}
