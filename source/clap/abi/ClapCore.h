#pragma once

// The core of the CLAP plug-in ABI, version 1.2.7, declared for this module:
// entry, factory, descriptor, plug-in and host objects, the process call with
// its audio buffers and events, and the state streams. Plain C layouts with
// the platform's C calling convention; field order and types are the ABI, so
// nothing here may be reordered. Names follow the format's own documentation
// without its "clap_" prefix.

#include <cstddef>
#include <cstdint>

namespace clap
{
using id = std::uint32_t;
inline constexpr id invalidId = UINT32_MAX;

inline constexpr std::size_t nameSize = 256;
inline constexpr std::size_t pathSize = 1024;

struct version
{
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t revision;
};

inline constexpr version abiVersion { 1, 2, 7 };

//==============================================================================
struct plugin_descriptor
{
    clap::version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // terminated by a null pointer
};

struct host
{
    clap::version clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension) (const host*, const char* extensionId);
    void (*request_restart) (const host*);
    void (*request_process) (const host*);
    void (*request_callback) (const host*);
};

//==============================================================================
struct event_header
{
    std::uint32_t size; // of the whole event, header included
    std::uint32_t time; // sample offset within the block
    std::uint16_t space_id;
    std::uint16_t type;
    std::uint32_t flags;
};

inline constexpr std::uint16_t coreEventSpaceId = 0;

enum : std::uint32_t
{
    EVENT_IS_LIVE = 1u << 0,
    EVENT_DONT_RECORD = 1u << 1,
};

enum : std::uint16_t
{
    EVENT_NOTE_ON = 0,
    EVENT_NOTE_OFF = 1,
    EVENT_NOTE_CHOKE = 2,
    EVENT_NOTE_END = 3,
    EVENT_NOTE_EXPRESSION = 4,
    EVENT_PARAM_VALUE = 5,
    EVENT_PARAM_MOD = 6,
    EVENT_PARAM_GESTURE_BEGIN = 7,
    EVENT_PARAM_GESTURE_END = 8,
    EVENT_TRANSPORT = 9,
    EVENT_MIDI = 10,
    EVENT_MIDI_SYSEX = 11,
    EVENT_MIDI2 = 12,
};

struct event_param_value
{
    event_header header;
    id param_id;
    void* cookie;
    std::int32_t note_id; // -1 for "any"
    std::int16_t port_index;
    std::int16_t channel;
    std::int16_t key;
    double value;
};

struct event_param_gesture
{
    event_header header;
    id param_id;
};

struct input_events
{
    void* ctx;
    std::uint32_t (*size) (const input_events*);
    const event_header* (*get) (const input_events*, std::uint32_t index);
};

struct output_events
{
    void* ctx;
    bool (*try_push) (const output_events*, const event_header*);
};

//==============================================================================
struct audio_buffer
{
    float** data32;
    double** data64;
    std::uint32_t channel_count;
    std::uint32_t latency;
    std::uint64_t constant_mask;
};

struct event_transport; // not read by this plug-in

struct process
{
    std::int64_t steady_time;
    std::uint32_t frames_count;
    const event_transport* transport;
    const audio_buffer* audio_inputs;
    audio_buffer* audio_outputs;
    std::uint32_t audio_inputs_count;
    std::uint32_t audio_outputs_count;
    const input_events* in_events;
    const output_events* out_events;
};

using process_status = std::int32_t;

enum : process_status
{
    PROCESS_ERROR = 0,
    PROCESS_CONTINUE = 1,
    PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    PROCESS_TAIL = 3,
    PROCESS_SLEEP = 4,
};

//==============================================================================
struct plugin
{
    const plugin_descriptor* desc;
    void* plugin_data;
    bool (*init) (const plugin*);
    void (*destroy) (const plugin*);
    bool (*activate) (const plugin*, double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    void (*deactivate) (const plugin*);
    bool (*start_processing) (const plugin*);
    void (*stop_processing) (const plugin*);
    void (*reset) (const plugin*);
    process_status (*process) (const plugin*, const clap::process*);
    const void* (*get_extension) (const plugin*, const char* extensionId);
    void (*on_main_thread) (const plugin*);
};

struct plugin_factory
{
    std::uint32_t (*get_plugin_count) (const plugin_factory*);
    const plugin_descriptor* (*get_plugin_descriptor) (const plugin_factory*, std::uint32_t index);
    const plugin* (*create_plugin) (const plugin_factory*, const host*, const char* pluginId);
};

inline constexpr const char* pluginFactoryId = "clap.plugin-factory";

struct plugin_entry
{
    version clap_version;
    bool (*init) (const char* pluginPath);
    void (*deinit)();
    const void* (*get_factory) (const char* factoryId);
};

//==============================================================================
// Byte streams of the state extension: each call moves at most `size` bytes
// and returns how many it moved, 0 at the end, or a negative number on error.
struct istream
{
    void* ctx;
    std::int64_t (*read) (const istream*, void* buffer, std::uint64_t size);
};

struct ostream
{
    void* ctx;
    std::int64_t (*write) (const ostream*, const void* buffer, std::uint64_t size);
};

// Hosts accept any 1.x plug-in.
constexpr bool isCompatible (version v) noexcept { return v.major >= 1; }
} // namespace clap
