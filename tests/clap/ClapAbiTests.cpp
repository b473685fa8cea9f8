// The module's own ABI declarations against the x86-64 layouts and, where
// Debian's dpf-source is installed (scripts/setup.sh --test-tools), against
// an independent set of CLAP headers: its version 1.1.1, whose structures
// are those of 1.2.7 for everything both declare. All of it is checked when
// this file compiles; the module itself never sees the other headers.

#include "abi/ClapExtensions.h"
#include "abi/ClapPresetDiscovery.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string_view>

// Layouts on x86-64 -----------------------------------------------------------
static_assert (sizeof (clap::version) == 12);
// 40 bytes fit the 12-byte version, padded to 16 so that the pointers after it are 8-aligned,
// followed by three 8-byte function pointers: 16 + 3 × 8 = 40.
static_assert (sizeof (clap::plugin_entry) == 40);
// 88 = 16 + 9 × 8: the padded version followed by nine pointer-sized fields.
static_assert (sizeof (clap::plugin_descriptor) == 88);
static_assert (sizeof (clap::host) == 88);
// 96 bytes is twelve 8-byte slots. The offsets of two of them are pinned further down.
static_assert (sizeof (clap::plugin) == 96);
static_assert (sizeof (clap::audio_buffer) == 32);
static_assert (sizeof (clap::process) == 64);
static_assert (sizeof (clap::event_header) == 16);
// The 16-byte event header comes first. The offsets below show where the parameter fields start
// after it.
static_assert (sizeof (clap::event_param_value) == 56);
static_assert (sizeof (clap::audio_port_info) == 288);
// The offsets further down split this size: 256 bytes from name to module, 1024 from module to
// min_value, and 24 bytes after min_value to reach 1320.
static_assert (sizeof (clap::param_info) == 1320);
static_assert (sizeof (clap::window) == 16);
// The GUI extension holds only pointer-sized members, so its size is counted in pointers rather
// than bytes.
static_assert (sizeof (clap::plugin_gui) == 15 * sizeof (void*));
static_assert (sizeof (clap::plugin_tail) == 8 && sizeof (clap::host_tail) == 8);
static_assert (std::string_view (clap::extTail) == "clap.tail");
// Three 8-byte members, so unregister_fd at 16 is the third and last.
static_assert (sizeof (clap::host_posix_fd_support) == 24 && offsetof (clap::host_posix_fd_support, unregister_fd) == 16);
// Each flag is its own bit, so a mask that combines them can be tested for each one separately.
static_assert (clap::POSIX_FD_READ == 1 && clap::POSIX_FD_WRITE == 2 && clap::POSIX_FD_ERROR == 4);
static_assert (std::string_view (clap::extPosixFdSupport) == "clap.posix-fd-support");
static_assert (clap::PARAM_IS_ENUM == 1u << 16);
// 72 and 88 are the tenth and twelfth 8-byte slots of the 96-byte plugin, so on_main_thread is the
// last member.
static_assert (offsetof (clap::plugin, process) == 72 && offsetof (clap::plugin, on_main_thread) == 88);
// frames_count follows one 8-byte member. audio_inputs_count at 40 comes after two 8-byte pointers
// starting at 24. out_events at 56 fills the last 8 bytes of the 64.
static_assert (offsetof (clap::process, frames_count) == 8 && offsetof (clap::process, audio_inputs) == 24
               && offsetof (clap::process, audio_inputs_count) == 40 && offsetof (clap::process, out_events) == 56);
// param_id starts right after the 16-byte header. The cookie pointer at 24 is 8-aligned. value at
// 48 is 8 bytes that end the 56-byte event.
static_assert (offsetof (clap::event_param_value, param_id) == 16 && offsetof (clap::event_param_value, cookie) == 24
               && offsetof (clap::event_param_value, key) == 40 && offsetof (clap::event_param_value, value) == 48);
// min_value at 1296 is 8-aligned, so the 1024-byte module ending there needs no padding.
static_assert (offsetof (clap::param_info, name) == 16 && offsetof (clap::param_info, module) == 272
               && offsetof (clap::param_info, min_value) == 1296);

// Remote controls, preset load and preset discovery came after the
// independent headers' version: their layouts are checked here alone.
static_assert (sizeof (clap::remote_controls_page) == 552 && offsetof (clap::remote_controls_page, page_id) == 256
               && offsetof (clap::remote_controls_page, page_name) == 260
               && offsetof (clap::remote_controls_page, param_ids) == 516
               && offsetof (clap::remote_controls_page, is_for_preset) == 548);
// Each of these extensions is two or one 8-byte pointers, matching 16 and 8 bytes.
static_assert (sizeof (clap::plugin_remote_controls) == 16 && sizeof (clap::host_remote_controls) == 16);
static_assert (sizeof (clap::plugin_preset_load) == 8 && sizeof (clap::host_preset_load) == 16);
static_assert (sizeof (clap::universal_plugin_id) == 16);
// Eleven pointer-sized members. add_extra_info at 80 is the eleventh, which makes it the last.
static_assert (sizeof (clap::preset_discovery_metadata_receiver) == 11 * sizeof (void*)
               && offsetof (clap::preset_discovery_metadata_receiver, begin_preset) == 16
               && offsetof (clap::preset_discovery_metadata_receiver, set_flags) == 40
               && offsetof (clap::preset_discovery_metadata_receiver, add_extra_info) == 80);
static_assert (sizeof (clap::preset_discovery_filetype) == 24);
// Four 8-byte slots. name, kind and location fill the second, third and fourth of them.
static_assert (sizeof (clap::preset_discovery_location) == 32 && offsetof (clap::preset_discovery_location, name) == 8
               && offsetof (clap::preset_discovery_location, kind) == 16
               && offsetof (clap::preset_discovery_location, location) == 24);
// release_timestamp at 56 is the last 8 bytes of the 64.
static_assert (sizeof (clap::preset_discovery_soundpack) == 64
               && offsetof (clap::preset_discovery_soundpack, release_timestamp) == 56);
static_assert (sizeof (clap::preset_discovery_provider_descriptor) == 40
               && offsetof (clap::preset_discovery_provider_descriptor, id) == 16);
static_assert (sizeof (clap::preset_discovery_provider) == 48
               && offsetof (clap::preset_discovery_provider, get_metadata) == 32);
// 88 bytes are eleven 8-byte slots, and get_extension at 80 is the last of them.
static_assert (sizeof (clap::preset_discovery_indexer) == 88 && offsetof (clap::preset_discovery_indexer, name) == 16
               && offsetof (clap::preset_discovery_indexer, indexer_data) == 48
               && offsetof (clap::preset_discovery_indexer, declare_location) == 64
               && offsetof (clap::preset_discovery_indexer, get_extension) == 80);
static_assert (sizeof (clap::preset_discovery_factory) == 24);
// The flag values are single bits. PRESET_DISCOVERY_LOCATION_PLUGIN is a kind value compared as a
// whole, not a bit.
static_assert (clap::PRESET_DISCOVERY_LOCATION_PLUGIN == 1 && clap::PRESET_DISCOVERY_IS_USER_CONTENT == 2
               && clap::PRESET_DISCOVERY_IS_FAVORITE == 8);
// string_view compares the text by content, not the pointer, so every character of the identifier,
// including its suffix, must match.
static_assert (std::string_view (clap::presetDiscoveryFactoryId) == "clap.preset-discovery-factory/2");
static_assert (std::string_view (clap::extPresetLoad) == "clap.preset-load/2");
static_assert (std::string_view (clap::extRemoteControls) == "clap.remote-controls/2");

#if LUMAIRE_HAVE_INDEPENDENT_CLAP_HEADERS
#include <clap/audio-buffer.h>
#include <clap/entry.h>
#include <clap/events.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/host.h>
#include <clap/plugin-factory.h>
#include <clap/plugin.h>
#include <clap/process.h>
#include <clap/stream.h>

// Alignment is compared as well as size. A type of the right size whose alignment differs would
// still be placed differently inside an enclosing structure.
#define SAME_SIZE(ours, theirs)                                                                                  \
    static_assert (sizeof (ours) == sizeof (theirs) && alignof (ours) == alignof (theirs), #ours " differs in size")

// The failure message names both the structure and the field, so a broken build points at the
// member that moved.
#define SAME_OFFSET(ours, theirs, field) static_assert (offsetof (ours, field) == offsetof (theirs, field), #ours "::" #field " moved")

// Both sides are cast to long long, so an enum value can be compared with a plain macro constant
// and an unsigned flag with a signed one.
#define SAME_VALUE(ours, theirs) static_assert ((long long) (ours) == (long long) (theirs), #ours " differs")

// Pointer comparison would test where the strings are stored. Wrapping each side in string_view
// compares their characters instead.
#define SAME_STRING(ours, theirs) static_assert (std::string_view (ours) == std::string_view (theirs), #ours " differs")

// Core ------------------------------------------------------------------------
SAME_SIZE (clap::version, clap_version_t);

// Beside the total size, each function pointer the host calls through is pinned to the same
// offset.
SAME_SIZE (clap::plugin_entry, clap_plugin_entry_t);
SAME_OFFSET (clap::plugin_entry, clap_plugin_entry_t, init);
SAME_OFFSET (clap::plugin_entry, clap_plugin_entry_t, deinit);
SAME_OFFSET (clap::plugin_entry, clap_plugin_entry_t, get_factory);

SAME_SIZE (clap::plugin_factory, clap_plugin_factory_t);
SAME_OFFSET (clap::plugin_factory, clap_plugin_factory_t, create_plugin);

// The first field, a middle one and the last are checked. A field inserted or dropped anywhere
// would shift at least one of them.
SAME_SIZE (clap::plugin_descriptor, clap_plugin_descriptor_t);
SAME_OFFSET (clap::plugin_descriptor, clap_plugin_descriptor_t, id);
SAME_OFFSET (clap::plugin_descriptor, clap_plugin_descriptor_t, manual_url);
SAME_OFFSET (clap::plugin_descriptor, clap_plugin_descriptor_t, description);
SAME_OFFSET (clap::plugin_descriptor, clap_plugin_descriptor_t, features);

SAME_SIZE (clap::host, clap_host_t);
SAME_OFFSET (clap::host, clap_host_t, host_data);
SAME_OFFSET (clap::host, clap_host_t, get_extension);
SAME_OFFSET (clap::host, clap_host_t, request_callback);

// Every offset checked for plugin is a member the host reads or calls directly.
SAME_SIZE (clap::plugin, clap_plugin_t);
SAME_OFFSET (clap::plugin, clap_plugin_t, plugin_data);
SAME_OFFSET (clap::plugin, clap_plugin_t, activate);
SAME_OFFSET (clap::plugin, clap_plugin_t, reset);
SAME_OFFSET (clap::plugin, clap_plugin_t, process);
SAME_OFFSET (clap::plugin, clap_plugin_t, on_main_thread);

SAME_SIZE (clap::audio_buffer, clap_audio_buffer_t);
SAME_OFFSET (clap::audio_buffer, clap_audio_buffer_t, channel_count);
SAME_OFFSET (clap::audio_buffer, clap_audio_buffer_t, constant_mask);

// These checks reach from frames_count near the start to out_events at the end of the structure.
SAME_SIZE (clap::process, clap_process_t);
SAME_OFFSET (clap::process, clap_process_t, frames_count);
SAME_OFFSET (clap::process, clap_process_t, audio_inputs);
SAME_OFFSET (clap::process, clap_process_t, audio_inputs_count);
SAME_OFFSET (clap::process, clap_process_t, audio_outputs_count);
SAME_OFFSET (clap::process, clap_process_t, in_events);
SAME_OFFSET (clap::process, clap_process_t, out_events);

SAME_SIZE (clap::event_header, clap_event_header_t);
SAME_OFFSET (clap::event_header, clap_event_header_t, time);
SAME_OFFSET (clap::event_header, clap_event_header_t, space_id);
SAME_OFFSET (clap::event_header, clap_event_header_t, type);
SAME_OFFSET (clap::event_header, clap_event_header_t, flags);

// note_id and key lie between cookie and value, so each is checked on its own.
SAME_SIZE (clap::event_param_value, clap_event_param_value_t);
SAME_OFFSET (clap::event_param_value, clap_event_param_value_t, param_id);
SAME_OFFSET (clap::event_param_value, clap_event_param_value_t, cookie);
SAME_OFFSET (clap::event_param_value, clap_event_param_value_t, note_id);
SAME_OFFSET (clap::event_param_value, clap_event_param_value_t, key);
SAME_OFFSET (clap::event_param_value, clap_event_param_value_t, value);

SAME_SIZE (clap::event_param_gesture, clap_event_param_gesture_t);
SAME_OFFSET (clap::event_param_gesture, clap_event_param_gesture_t, param_id);
SAME_SIZE (clap::input_events, clap_input_events_t);
SAME_OFFSET (clap::input_events, clap_input_events_t, get);
SAME_SIZE (clap::output_events, clap_output_events_t);
SAME_SIZE (clap::istream, clap_istream_t);
SAME_SIZE (clap::ostream, clap_ostream_t);

// Event types, flags and process status codes are numbers sent across the boundary. A mismatch
// would not break the build on layout grounds alone, so each value is compared.
SAME_VALUE (clap::EVENT_PARAM_VALUE, CLAP_EVENT_PARAM_VALUE);
SAME_VALUE (clap::EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_GESTURE_BEGIN);
SAME_VALUE (clap::EVENT_PARAM_GESTURE_END, CLAP_EVENT_PARAM_GESTURE_END);
SAME_VALUE (clap::EVENT_MIDI2, CLAP_EVENT_MIDI2);
SAME_VALUE (clap::EVENT_IS_LIVE, CLAP_EVENT_IS_LIVE);
SAME_VALUE (clap::EVENT_DONT_RECORD, CLAP_EVENT_DONT_RECORD);
SAME_VALUE (clap::PROCESS_CONTINUE, CLAP_PROCESS_CONTINUE);
SAME_VALUE (clap::PROCESS_SLEEP, CLAP_PROCESS_SLEEP);
// The invalid id and the buffer sizes used for the name and path arrays must equal the independent
// definitions.
SAME_VALUE (clap::invalidId, CLAP_INVALID_ID);
SAME_VALUE (clap::nameSize, CLAP_NAME_SIZE);
SAME_VALUE (clap::pathSize, CLAP_PATH_SIZE);
SAME_STRING (clap::pluginFactoryId, CLAP_PLUGIN_FACTORY_ID);

// Extensions -------------------------------------------------------------------
SAME_SIZE (clap::audio_port_info, clap_audio_port_info_t);
// flags, port_type and in_place_pair are checked together with the size.
SAME_OFFSET (clap::audio_port_info, clap_audio_port_info_t, flags);
SAME_OFFSET (clap::audio_port_info, clap_audio_port_info_t, port_type);
SAME_OFFSET (clap::audio_port_info, clap_audio_port_info_t, in_place_pair);
SAME_SIZE (clap::plugin_audio_ports, clap_plugin_audio_ports_t);
SAME_VALUE (clap::AUDIO_PORT_IS_MAIN, CLAP_AUDIO_PORT_IS_MAIN);
SAME_STRING (clap::extAudioPorts, CLAP_EXT_AUDIO_PORTS);
SAME_STRING (clap::portStereo, CLAP_PORT_STEREO);

SAME_SIZE (clap::note_port_info, clap_note_port_info_t);
SAME_OFFSET (clap::note_port_info, clap_note_port_info_t, name);
SAME_SIZE (clap::plugin_note_ports, clap_plugin_note_ports_t);
SAME_STRING (clap::extNotePorts, CLAP_EXT_NOTE_PORTS);

// Size plus five offsets, including default_value, which the x86-64 checks above leave out.
SAME_SIZE (clap::param_info, clap_param_info_t);
SAME_OFFSET (clap::param_info, clap_param_info_t, cookie);
SAME_OFFSET (clap::param_info, clap_param_info_t, name);
SAME_OFFSET (clap::param_info, clap_param_info_t, module);
SAME_OFFSET (clap::param_info, clap_param_info_t, min_value);
SAME_OFFSET (clap::param_info, clap_param_info_t, default_value);
SAME_SIZE (clap::plugin_params, clap_plugin_params_t);
SAME_OFFSET (clap::plugin_params, clap_plugin_params_t, flush);
SAME_SIZE (clap::host_params, clap_host_params_t);
SAME_OFFSET (clap::host_params, clap_host_params_t, request_flush);
SAME_VALUE (clap::PARAM_IS_STEPPED, CLAP_PARAM_IS_STEPPED);
SAME_VALUE (clap::PARAM_IS_AUTOMATABLE, CLAP_PARAM_IS_AUTOMATABLE);
SAME_VALUE (clap::PARAM_REQUIRES_PROCESS, CLAP_PARAM_REQUIRES_PROCESS);
SAME_VALUE (clap::PARAM_RESCAN_VALUES, CLAP_PARAM_RESCAN_VALUES);
// The independent headers have no counterpart for this flag, so it is asserted against its own bit
// value only.
static_assert (clap::PARAM_IS_ENUM == 1u << 16); // added after 1.1
SAME_STRING (clap::extParams, CLAP_EXT_PARAMS);

SAME_SIZE (clap::plugin_state, clap_plugin_state_t);
SAME_STRING (clap::extState, CLAP_EXT_STATE);
SAME_SIZE (clap::plugin_latency, clap_plugin_latency_t);
SAME_STRING (clap::extLatency, CLAP_EXT_LATENCY);

// The x11 member is checked at the same offset as the other header's, since the window handle is
// read there.
SAME_SIZE (clap::window, clap_window_t);
SAME_OFFSET (clap::window, clap_window_t, x11);
SAME_SIZE (clap::gui_resize_hints, clap_gui_resize_hints_t);
SAME_OFFSET (clap::gui_resize_hints, clap_gui_resize_hints_t, aspect_ratio_width);
SAME_SIZE (clap::plugin_gui, clap_plugin_gui_t);
SAME_OFFSET (clap::plugin_gui, clap_plugin_gui_t, set_scale);
SAME_OFFSET (clap::plugin_gui, clap_plugin_gui_t, set_parent);
SAME_OFFSET (clap::plugin_gui, clap_plugin_gui_t, show);
SAME_OFFSET (clap::plugin_gui, clap_plugin_gui_t, hide);
SAME_SIZE (clap::host_gui, clap_host_gui_t);
SAME_OFFSET (clap::host_gui, clap_host_gui_t, request_resize);
SAME_STRING (clap::extGui, CLAP_EXT_GUI);
SAME_STRING (clap::windowApiX11, CLAP_WINDOW_API_X11);

// The offset of unregister_timer is checked along with the size, as the last of the extension's
// members that is checked.
SAME_SIZE (clap::host_timer_support, clap_host_timer_support_t);
SAME_OFFSET (clap::host_timer_support, clap_host_timer_support_t, unregister_timer);
SAME_STRING (clap::extTimerSupport, CLAP_EXT_TIMER_SUPPORT);
SAME_SIZE (clap::host_thread_check, clap_host_thread_check_t);
SAME_STRING (clap::extThreadCheck, CLAP_EXT_THREAD_CHECK);
#endif

// The layouts above are checked as this file compiles; the version rule is
// what the factory applies to each host.
TEST (ClapAbi, VersionAndCompatibility)
{
    // The cases fix the rule: the module's own version and a 1.0.0 or 2.0.0 host are accepted, and
    // a 0.x host is refused.
    EXPECT_TRUE (clap::isCompatible (clap::abiVersion));
    EXPECT_TRUE (clap::isCompatible ({ 1, 0, 0 }));
    EXPECT_TRUE (clap::isCompatible ({ 2, 0, 0 }));
    EXPECT_FALSE (clap::isCompatible ({ 0, 26, 0 }));
    // The 1.2.7 version is pinned through its minor and revision numbers.
    EXPECT_EQ (clap::abiVersion.minor, 2u);
    EXPECT_EQ (clap::abiVersion.revision, 7u);
}

// With the independent headers available this test body is empty, because the static_asserts
// already ran at compile time.
TEST (ClapAbi, CrossCheckedAgainstIndependentHeaders)
{
#if ! LUMAIRE_HAVE_INDEPENDENT_CLAP_HEADERS
    // If the variable is set at all, whatever its value, a build without the headers fails here
    // instead of reporting a skip.
    if (std::getenv ("LUMAIRE_REQUIRE_HOST_TOOLS") != nullptr)
        FAIL() << "built without dpf-source's CLAP headers: run scripts/setup.sh --test-tools";
    GTEST_SKIP() << "built without dpf-source's CLAP headers";
#endif
}
