/*
 * Gives the CLAP plug-in a host whose extension tables, event lists and byte streams are plain
 * structs filled with capture-less lambdas, each finding its C++ object again through the context
 * pointer the struct carries. TestClapHost answers extension queries from the offers it was built
 * with and counts or logs every request the plug-in makes. The event lists hand input events out
 * by index and record output events. The streams deliver bytes in limited pieces so that a
 * plug-in's read and write loops are exercised.
 */
#pragma once

// A small CLAP host for the tests: the host object with the extensions the
// plug-in asks for (each can be withheld), event lists and byte streams.
// It records what the plug-in asks of it.

#include "abi/ClapExtensions.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// The host extensions offered to the plug-in.
struct TestHostOffers
{
    // Each flag, when false, makes the matching extension query return nullptr, as for a host
    // without that extension.
    bool timers = true;
    bool fds = true;
    bool params = true;
    bool tail = true;
    bool gui = true;
    bool threadCheck = true;
    bool presetLoad = true;
};

struct TestClapHost
{
    using Offers = TestHostOffers;

    // The offers are copied in at construction, so changing them afterwards only takes effect
    // because getExtension reads the member on every call.
    explicit TestClapHost (Offers offersToMake = {}) : offers (offersToMake)
    {
        host.clap_version = clap::abiVersion;
        // Every callback finds this object again through host_data, so the host must stay at one
        // address while the plug-in holds it.
        host.host_data = this;
        host.name = "Lumaire test host";
        host.vendor = "";
        host.url = "";
        host.version = "1.0";
        host.get_extension = [] (const clap::host* h, const char* id) { return self (h).getExtension (id); };
        host.request_restart = [] (const clap::host*) {};
        host.request_process = [] (const clap::host*) {};
        // Callback requests are only counted; nothing here runs the plug-in's main-thread
        // callback.
        host.request_callback = [] (const clap::host* h) { ++self (h).callbackRequests; };
    }

    // A copy would keep host_data pointing at the original, so copying is ruled out.
    TestClapHost (const TestClapHost&) = delete;

    static TestClapHost& self (const clap::host* h) { return *static_cast<TestClapHost*> (h->host_data); }

    // Unknown ids and withheld extensions both yield nullptr, so the plug-in cannot tell the two
    // apart.
    const void* getExtension (const char* id) const
    {
        const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };
        if (is (clap::extTimerSupport)) return offers.timers ? &timerSupport : nullptr;
        if (is (clap::extPosixFdSupport)) return offers.fds ? &fdSupport : nullptr;
        if (is (clap::extParams)) return offers.params ? &params : nullptr;
        if (is (clap::extTail)) return offers.tail ? &tail : nullptr;
        if (is (clap::extGui)) return offers.gui ? &gui : nullptr;
        if (is (clap::extThreadCheck)) return offers.threadCheck ? &threadCheck : nullptr;
        if (is (clap::extPresetLoad)) return offers.presetLoad ? &presetLoad : nullptr;
        return nullptr;
    }

    Offers offers;
    clap::host host {};

    int callbackRequests = 0;
    int flushRequests = 0;
    int valueRescans = 0;
    int tailChanges = 0;
    // Tests flip this flag to play the main or the audio thread; the thread-check extension
    // reports from it alone.
    bool onMainThread = true;
    std::map<clap::id, std::uint32_t> timers;
    std::set<int> descriptors;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resizeRequests;

    // What the plug-in reported through the host's preset-load extension.
    struct PresetReport
    {
        std::uint32_t kind;
        std::string location, loadKey, error;
    };
    // Successful loads go to presetsLoaded with an empty error; failures go to presetLoadErrors
    // with the host's message.
    std::vector<PresetReport> presetsLoaded, presetLoadErrors;

    const clap::host_timer_support timerSupport {
        [] (const clap::host* h, std::uint32_t period, clap::id* id)
        {
            // Ids are the count of registered timers plus 100, so with no timer registered the
            // first gets 100 and the next 101.
            auto& t = self (h).timers;
            *id = (clap::id) t.size() + 100;
            t[*id] = period;
            return true;
        },
        [] (const clap::host* h, clap::id id) { return self (h).timers.erase (id) == 1; },
    };

    // A descriptor registered twice makes the second registration return false, because the set
    // insert fails; unregistering an unknown descriptor returns false too.
    const clap::host_posix_fd_support fdSupport {
        [] (const clap::host* h, int fd, std::uint32_t) { return self (h).descriptors.insert (fd).second; },
        [] (const clap::host*, int, std::uint32_t) { return true; },
        [] (const clap::host* h, int fd) { return self (h).descriptors.erase (fd) == 1; },
    };

    const clap::host_params params {
        [] (const clap::host* h, std::uint32_t flags)
        {
            // Only value rescans are counted; other rescan flags and clear requests are accepted
            // and ignored.
            if ((flags & clap::PARAM_RESCAN_VALUES) != 0)
                ++self (h).valueRescans;
        },
        [] (const clap::host*, clap::id, std::uint32_t) {},
        [] (const clap::host* h) { ++self (h).flushRequests; },
    };

    const clap::host_tail tail { [] (const clap::host* h) { ++self (h).tailChanges; } };

    const clap::host_gui gui {
        [] (const clap::host*) {},
        [] (const clap::host* h, std::uint32_t w, std::uint32_t hgt)
        {
            // Each resize request is logged as width and height and always granted.
            self (h).resizeRequests.emplace_back (w, hgt);
            return true;
        },
        [] (const clap::host*) { return true; },
        [] (const clap::host*) { return true; },
        [] (const clap::host*, bool) {},
    };

    const clap::host_preset_load presetLoad {
        [] (const clap::host* h, std::uint32_t kind, const char* location, const char* key, std::int32_t, const char* message)
        {
            // The integer status argument is dropped, and null strings are stored as empty ones so
            // tests can compare them directly.
            self (h).presetLoadErrors.push_back ({ kind, location != nullptr ? location : "", key != nullptr ? key : "",
                                                   message != nullptr ? message : "" });
        },
        [] (const clap::host* h, std::uint32_t kind, const char* location, const char* key)
        {
            self (h).presetsLoaded.push_back ({ kind, location != nullptr ? location : "", key != nullptr ? key : "", "" });
        },
    };

    // The two answers are always opposite, so the plug-in never sees both threads at once.
    const clap::host_thread_check threadCheck {
        [] (const clap::host* h) { return self (h).onMainThread; },
        [] (const clap::host* h) { return ! self (h).onMainThread; },
    };
};

//==============================================================================
// Input events in time order, each stored whole.
class TestInputEvents
{
public:
    // The list points back at this object through ctx, hence the deleted copy below.
    TestInputEvents()
    {
        list.ctx = this;
        list.size = [] (const clap::input_events* l) { return (std::uint32_t) self (l).events.size(); };
        list.get = [] (const clap::input_events* l, std::uint32_t i) -> const clap::event_header*
        {
            // Indexes past the end give nullptr rather than reading beyond the vector.
            return i < self (l).events.size() ? &self (l).events[i].header : nullptr;
        };
    }

    TestInputEvents (const TestInputEvents&) = delete;

    // Events are kept in the order added, so callers add them in time order themselves; note,
    // port, channel and key are set to -1 so they match any.
    void addValue (std::uint32_t time, clap::id id, double value)
    {
        clap::event_param_value event {};
        event.header = { sizeof (event), time, clap::coreEventSpaceId, clap::EVENT_PARAM_VALUE, 0 };
        event.param_id = id;
        event.note_id = -1;
        event.port_index = event.channel = event.key = -1;
        event.value = value;
        events.push_back (event);
    }

    // An event of another kind, which the plug-in must pass over.
    void addGesture (std::uint32_t time, clap::id id)
    {
        clap::event_param_value event {};
        // The event sits in a value-sized slot so every entry has one stride, while its header
        // carries the gesture struct's size and the gesture type.
        event.header = { sizeof (clap::event_param_gesture), time, clap::coreEventSpaceId, clap::EVENT_PARAM_GESTURE_BEGIN, 0 };
        event.param_id = id;
        events.push_back (event);
    }

    void clear() { events.clear(); }

    const clap::input_events* get() const { return &list; }

private:
    static TestInputEvents& self (const clap::input_events* l) { return *static_cast<TestInputEvents*> (l->ctx); }

    // Adding events may move this storage, so pointers handed out by get() are only good until the
    // next addValue, addGesture or clear.
    std::vector<clap::event_param_value> events;
    clap::input_events list {};
};

struct OutputEvent
{
    std::uint16_t type;
    clap::id id;
    double value; // value events only
    std::uint32_t flags;
};

class TestOutputEvents
{
public:
    TestOutputEvents()
    {
        // With this much space reserved, pushes within that count do not reallocate the vector.
        events.reserve (4096);
        list.ctx = this;
        list.try_push = [] (const clap::output_events* l, const clap::event_header* header)
        {
            auto& self = *static_cast<TestOutputEvents*> (l->ctx);
            // Any event that is not a value event is read as a gesture, keeping its id and flags
            // with a value of 0.
            if (header->type == clap::EVENT_PARAM_VALUE)
            {
                const auto& e = reinterpret_cast<const clap::event_param_value&> (*header);
                self.events.push_back ({ header->type, e.param_id, e.value, header->flags });
            }
            else
            {
                const auto& e = reinterpret_cast<const clap::event_param_gesture&> (*header);
                self.events.push_back ({ header->type, e.param_id, 0.0, header->flags });
            }
            // Every push is accepted, so the plug-in never sees a full queue.
            return true;
        };
    }

    TestOutputEvents (const TestOutputEvents&) = delete;

    const clap::output_events* get() const { return &list; }

    std::vector<OutputEvent> events;

private:
    clap::output_events list {};
};

//==============================================================================
class TestOutputStream
{
public:
    TestOutputStream()
    {
        stream.ctx = this;
        stream.write = [] (const clap::ostream* s, const void* buffer, std::uint64_t size) -> std::int64_t
        {
            auto& self = *static_cast<TestOutputStream*> (s->ctx);
            const auto* bytes = static_cast<const char*> (buffer);
            // Takes at most 100 bytes per call, as a host may.
            const auto count = std::min<std::uint64_t> (size, 100);
            self.bytes.insert (self.bytes.end(), bytes, bytes + count);
            return (std::int64_t) count;
        };
    }

    TestOutputStream (const TestOutputStream&) = delete;

    const clap::ostream* get() const { return &stream; }

    std::vector<char> bytes;

private:
    clap::ostream stream {};
};

// Hands out at most `piece` bytes per read; with `failAt`, reports an error
// once that many bytes have been read.
class TestInputStream
{
public:
    TestInputStream (std::vector<char> content, std::uint64_t piece, std::int64_t failAt = -1)
        : bytes (std::move (content)), pieceSize (piece), failAfter (failAt)
    {
        stream.ctx = this;
        stream.read = [] (const clap::istream* s, void* buffer, std::uint64_t size) -> std::int64_t
        {
            auto& self = *static_cast<TestInputStream*> (s->ctx);
            // The check comes before reading, so with 10 bytes, piece 4 and failAt 6, reads return
            // 4, 4, then -1 once the position reaches 8.
            if (self.failAfter >= 0 && (std::int64_t) self.position >= self.failAfter)
                return -1;
            // At the end of the content this gives 0, the end-of-stream result, and the read is
            // still counted.
            const auto count = std::min ({ size, self.pieceSize, (std::uint64_t) self.bytes.size() - self.position });
            if (count > 0)
                std::memcpy (buffer, self.bytes.data() + self.position, count);
            self.position += count;
            // Failed reads return before this line, so reads counts only calls that returned a
            // byte count.
            ++self.reads;
            return (std::int64_t) count;
        };
    }

    TestInputStream (const TestInputStream&) = delete;

    const clap::istream* get() const { return &stream; }

    int reads = 0;

private:
    std::vector<char> bytes;
    std::uint64_t pieceSize;
    std::int64_t failAfter;
    std::uint64_t position = 0;
    clap::istream stream {};
};
