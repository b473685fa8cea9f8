#pragma once

#include "ParameterTable.h"
#include "abi/ClapCore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// Parameter changes made inside the plug-in (its editor, a preset it loads)
// on their way to the host, which learns of them as output events of the next
// process or flush call. A change without a gesture of its own is wrapped in
// a begin and an end gesture, so a host can record it as one edit.
//
// The processor's listener callbacks fill a fixed single-consumer queue.
// Changes can come from several threads at once (the editor, a host thread
// restoring state), so the producers take turns under a spin lock among
// themselves; the process callback, the only consumer, empties the queue
// without allocating and without taking that lock.
class ClapOutputEventQueue final : private juce::AudioProcessorListener
{
public:
    ClapOutputEventQueue (juce::AudioProcessor& processor, const std::array<clap::id, numParameters>& ids);
    ~ClapOutputEventQueue() override;

    // Called after a change was queued (on the thread that made it), so that
    // the owner can ask the host for a flush when no processing runs.
    std::function<void()> onChangeQueued;

    // Changes that came from the host itself are not sent back to it. Counts,
    // so that nested scopes work.
    class ScopedIgnore
    {
    public:
        explicit ScopedIgnore (ClapOutputEventQueue& q) : queue (q) { ++queue.ignoreDepth; }
        ~ScopedIgnore() { --queue.ignoreDepth; }

    private:
        ClapOutputEventQueue& queue;
        JUCE_DECLARE_NON_COPYABLE (ScopedIgnore)
    };

    // One consumer at a time: the process call or a flush.
    void drainInto (const clap::output_events* events) noexcept;

private:
    struct Change
    {
        std::uint16_t type;
        std::uint16_t index;
        double plainValue;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    bool accepts (int index) const noexcept;
    void push (std::uint16_t type, int index, double plainValue = 0.0);
    void announceChange();
    static bool pushEvent (const clap::output_events& events, const Change& change, clap::id id) noexcept;

    // Room for a long burst of edits while the host neither processes nor flushes.
    static constexpr int capacity = 2048;

    juce::AudioProcessor& processor;
    const std::array<clap::id, numParameters> ids;
    std::atomic<int> ignoreDepth { 0 };
    std::array<bool, numParameters> gestureOpen {};
    juce::SpinLock producerLock;
    juce::AbstractFifo fifo { capacity };
    std::array<Change, capacity> changes {};
};
