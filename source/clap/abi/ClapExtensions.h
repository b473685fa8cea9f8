/*
 * Pairs each extension id string with the plain C structs the format fixes for it. A plugin_ table
 * holds function pointers that this module fills and returns when the host asks by that id. Where
 * the host has a side too, a host_ table is fetched from the host's get_extension and called by
 * the plug-in. Each flag enum is a set of single bits OR-ed into one uint32_t field. Member order
 * and types copy the ABI, so inserting, retyping or reordering a member breaks every host.
 */
#pragma once

// The CLAP 1.2.7 extensions this module offers or asks its host for. Each
// extension is a table of functions found by its id string through
// get_extension; the plug-in's tables answer the host, the host's tables are
// called by the plug-in.

#include "ClapCore.h"

namespace clap
{
//==============================================================================
inline constexpr const char* extAudioPorts = "clap.audio-ports";
// Value for audio_port_info::port_type, which is only a pointer, so the string it names must stay
// valid after get returns, as a constant does.
inline constexpr const char* portStereo = "stereo";

enum : std::uint32_t
{
    // Bits OR-ed into audio_port_info::flags.
    AUDIO_PORT_IS_MAIN = 1u << 0,
    AUDIO_PORT_SUPPORTS_64BITS = 1u << 1,
    AUDIO_PORT_PREFERS_64BITS = 1u << 2,
    AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3,
};

// Filled in place by the plug-in's get for one port; name is a fixed buffer of nameSize bytes, not
// a pointer.
struct audio_port_info
{
    clap::id id;
    char name[nameSize];
    std::uint32_t flags;
    std::uint32_t channel_count;
    const char* port_type;
    // The id of the port on the other side whose buffer this one may share in place, or invalidId
    // when there is none.
    clap::id in_place_pair;
};

struct plugin_audio_ports
{
    // isInput chooses the side; get's index runs from 0 to count - 1 for that same side.
    std::uint32_t (*count) (const plugin*, bool isInput);
    bool (*get) (const plugin*, std::uint32_t index, bool isInput, audio_port_info*);
};

//==============================================================================
inline constexpr const char* extNotePorts = "clap.note-ports";

struct note_port_info
{
    clap::id id;
    // A bit set of dialects; preferred_dialect is a single one of them.
    std::uint32_t supported_dialects;
    std::uint32_t preferred_dialect;
    char name[nameSize];
};

struct plugin_note_ports
{
    std::uint32_t (*count) (const plugin*, bool isInput);
    bool (*get) (const plugin*, std::uint32_t index, bool isInput, note_port_info*);
};

//==============================================================================
inline constexpr const char* extParams = "clap.params";

// Bits OR-ed into param_info::flags.
enum : std::uint32_t
{
    PARAM_IS_STEPPED = 1u << 0,
    PARAM_IS_PERIODIC = 1u << 1,
    PARAM_IS_HIDDEN = 1u << 2,
    PARAM_IS_READONLY = 1u << 3,
    PARAM_IS_BYPASS = 1u << 4,
    PARAM_IS_AUTOMATABLE = 1u << 5,
    PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1u << 6,
    PARAM_IS_AUTOMATABLE_PER_KEY = 1u << 7,
    PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1u << 8,
    PARAM_IS_AUTOMATABLE_PER_PORT = 1u << 9,
    PARAM_IS_MODULATABLE = 1u << 10,
    PARAM_IS_MODULATABLE_PER_NOTE_ID = 1u << 11,
    PARAM_IS_MODULATABLE_PER_KEY = 1u << 12,
    PARAM_IS_MODULATABLE_PER_CHANNEL = 1u << 13,
    PARAM_IS_MODULATABLE_PER_PORT = 1u << 14,
    PARAM_REQUIRES_PROCESS = 1u << 15,
    PARAM_IS_ENUM = 1u << 16,
};

struct param_info
{
    clap::id id;
    std::uint32_t flags;
    // Whatever the plug-in stores here may come back in event_param_value::cookie, so it can reach
    // the parameter without looking the id up.
    void* cookie;
    char name[nameSize];
    // A grouping path for the host's parameter tree, given pathSize bytes where name gets only
    // nameSize.
    char module[pathSize];
    double min_value;
    double max_value;
    double default_value;
};

struct plugin_params
{
    std::uint32_t (*count) (const plugin*);
    // Only get_info takes an index, 0 to count - 1; the calls after it name the parameter by its
    // id.
    bool (*get_info) (const plugin*, std::uint32_t paramIndex, param_info*);
    bool (*get_value) (const plugin*, clap::id, double* value);
    bool (*value_to_text) (const plugin*, clap::id, double value, char* display, std::uint32_t size);
    bool (*text_to_value) (const plugin*, clap::id, const char* display, double* value);
    // Takes the same event lists as process, for parameter changes that arrive while no block is
    // being processed.
    void (*flush) (const plugin*, const input_events*, const output_events*);
};

enum : std::uint32_t
{
    // Bits for host_params::rescan and clear, saying which parts of the parameter list the host
    // must re-read.
    PARAM_RESCAN_VALUES = 1u << 0,
    PARAM_RESCAN_TEXT = 1u << 1,
    PARAM_RESCAN_INFO = 1u << 2,
    PARAM_RESCAN_ALL = 1u << 3,
};

struct host_params
{
    void (*rescan) (const host*, std::uint32_t flags);
    void (*clear) (const host*, clap::id, std::uint32_t flags);
    // Asks the host to call plugin_params::flush soon.
    void (*request_flush) (const host*);
};

//==============================================================================
inline constexpr const char* extState = "clap.state";

struct plugin_state
{
    // Both take the byte streams from ClapCore.h, whose calls may move fewer bytes than asked.
    bool (*save) (const plugin*, const ostream*);
    bool (*load) (const plugin*, const istream*);
};

struct host_state
{
    // Tells the host the plug-in's state has changed since it was last saved.
    void (*mark_dirty) (const host*);
};

//==============================================================================
inline constexpr const char* extLatency = "clap.latency";

struct plugin_latency
{
    // The latency in samples.
    std::uint32_t (*get) (const plugin*);
};

struct host_latency
{
    void (*changed) (const host*);
};

//==============================================================================
inline constexpr const char* extTail = "clap.tail";

struct plugin_tail
{
    std::uint32_t (*get) (const plugin*); // samples; INT32_MAX or more means endless
};

struct host_tail
{
    void (*changed) (const host*); // called from the audio thread
};

//==============================================================================
inline constexpr const char* extGui = "clap.gui";
// Embedded through XEmbed; sizes (get_size, adjust_size, set_size,
// request_resize) are in physical pixels.
inline constexpr const char* windowApiX11 = "x11";

struct window
{
    const char* api;
    // api decides which member holds the handle: under windowApiX11 it is the window number in
    // x11, not a pointer.
    union
    {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

struct gui_resize_hints
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    // The ratio is width to height, and it matters only when preserve_aspect_ratio is set.
    std::uint32_t aspect_ratio_width;
    std::uint32_t aspect_ratio_height;
};

struct plugin_gui
{
    bool (*is_api_supported) (const plugin*, const char* api, bool isFloating);
    bool (*get_preferred_api) (const plugin*, const char** api, bool* isFloating);
    // isFloating picks a window the plug-in owns over one embedded in the host's parent. create
    // comes before the size, parent and show calls, and destroy comes after them.
    bool (*create) (const plugin*, const char* api, bool isFloating);
    void (*destroy) (const plugin*);
    bool (*set_scale) (const plugin*, double scale);
    bool (*get_size) (const plugin*, std::uint32_t* width, std::uint32_t* height);
    bool (*can_resize) (const plugin*);
    bool (*get_resize_hints) (const plugin*, gui_resize_hints*);
    // Rewrites width and height in place to the nearest size the plug-in can take.
    bool (*adjust_size) (const plugin*, std::uint32_t* width, std::uint32_t* height);
    bool (*set_size) (const plugin*, std::uint32_t width, std::uint32_t height);
    bool (*set_parent) (const plugin*, const window*);
    bool (*set_transient) (const plugin*, const window*);
    void (*suggest_title) (const plugin*, const char* title);
    bool (*show) (const plugin*);
    bool (*hide) (const plugin*);
};

struct host_gui
{
    void (*resize_hints_changed) (const host*);
    // The plug-in asks, and the return value says whether the host accepted the new size.
    bool (*request_resize) (const host*, std::uint32_t width, std::uint32_t height);
    bool (*request_show) (const host*);
    bool (*request_hide) (const host*);
    // wasDestroyed says whether the window is gone or only closed.
    void (*closed) (const host*, bool wasDestroyed);
};

//==============================================================================
inline constexpr const char* extTimerSupport = "clap.timer-support";

struct plugin_timer_support
{
    void (*on_timer) (const plugin*, clap::id timerId);
};

struct host_timer_support
{
    // Writes the new timer's id into timerId; on_timer later receives that id, so one handler can
    // tell several timers apart.
    bool (*register_timer) (const host*, std::uint32_t periodMs, clap::id* timerId);
    bool (*unregister_timer) (const host*, clap::id timerId);
};

//==============================================================================
inline constexpr const char* extPosixFdSupport = "clap.posix-fd-support";

enum : std::uint32_t
{
    // Bits for the events to watch on a descriptor, also passed back to on_fd to say which
    // occurred.
    POSIX_FD_READ = 1u << 0,
    POSIX_FD_WRITE = 1u << 1,
    POSIX_FD_ERROR = 1u << 2,
};

struct plugin_posix_fd_support
{
    void (*on_fd) (const plugin*, int fd, std::uint32_t flags);
};

struct host_posix_fd_support
{
    bool (*register_fd) (const host*, int fd, std::uint32_t flags);
    // Replaces the watched bits of a descriptor that is already registered.
    bool (*modify_fd) (const host*, int fd, std::uint32_t flags);
    bool (*unregister_fd) (const host*, int fd);
};

//==============================================================================
// Pages of up to eight parameters that a hardware controller maps without
// setup. Hosts from before the extension was final ask for the draft id.
inline constexpr const char* extRemoteControls = "clap.remote-controls/2";
inline constexpr const char* extRemoteControlsDraft = "clap.remote-controls.draft/2";

// param_ids has exactly this many slots; ClapRemoteControls::parameters has the same length, so
// its loop fills every slot.
inline constexpr std::uint32_t remoteControlsPerPage = 8;

struct remote_controls_page
{
    char section_name[nameSize];
    // The id that host_remote_controls::suggest_page names.
    clap::id page_id;
    char page_name[nameSize];
    clap::id param_ids[remoteControlsPerPage];
    bool is_for_preset; // false: the page belongs to the plug-in, not to one preset
};

struct plugin_remote_controls
{
    std::uint32_t (*count) (const plugin*);
    bool (*get) (const plugin*, std::uint32_t pageIndex, remote_controls_page*);
};

struct host_remote_controls
{
    // Tells the host to ask for the pages again.
    void (*changed) (const host*);
    void (*suggest_page) (const host*, clap::id pageId);
};

//==============================================================================
// Loading a preset that the preset-discovery factory (ClapPresetDiscovery.h)
// listed: a file location, or the plug-in's own embedded set with a load key.
inline constexpr const char* extPresetLoad = "clap.preset-load/2";
inline constexpr const char* extPresetLoadDraft = "clap.preset-load.draft/2";

struct plugin_preset_load
{
    // locationKind is a PRESET_DISCOVERY_LOCATION_ value, and location is null for the plug-in
    // kind; loadKey picks one preset within that location.
    bool (*from_location) (const plugin*, std::uint32_t locationKind, const char* location, const char* loadKey);
};

struct host_preset_load
{
    // Carries back the three values the load was called with, so the host can match the report to
    // its request.
    void (*on_error) (const host*, std::uint32_t locationKind, const char* location, const char* loadKey,
                      std::int32_t osError, const char* message);
    void (*loaded) (const host*, std::uint32_t locationKind, const char* location, const char* loadKey);
};

//==============================================================================
inline constexpr const char* extThreadCheck = "clap.thread-check";

struct host_thread_check
{
    // Lets the plug-in check which thread is calling it.
    bool (*is_main_thread) (const host*);
    bool (*is_audio_thread) (const host*);
};
} // namespace clap
