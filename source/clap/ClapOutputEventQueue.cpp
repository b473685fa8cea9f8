/*
 * Turns the processor's parameter callbacks into queued begin, value and end records, which the
 * process or flush call replays as host events. Each callback first checks accepts, then updates
 * the gesture flag for that parameter, writes through push under the producer lock and finally
 * calls announceChange. drainInto reads every ready slot and maps each stored index to its host id
 * through ids.
 */
#include "ClapOutputEventQueue.h"

ClapOutputEventQueue::ClapOutputEventQueue (juce::AudioProcessor& processorToWatch, const std::array<clap::id, numParameters>& parameterIds)
    : processor (processorToWatch), ids (parameterIds)
{
    processor.addListener (this);
}

ClapOutputEventQueue::~ClapOutputEventQueue()
{
    processor.removeListener (this);
}

bool ClapOutputEventQueue::accepts (int index) const noexcept
{
    // Nothing is accepted while any ScopedIgnore is alive, and indices outside the parameter table
    // are dropped.
    return ignoreDepth.load() == 0 && index >= 0 && index < numParameters;
}

void ClapOutputEventQueue::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (! accepts (index))
        return;

    const auto* parameter = processor.getParameters()[index];
    // The processor reports normalised 0..1 values, but the host expects plain values, so the
    // parameter's own range converts them. The cast requires every indexed parameter to be ranged.
    const auto plainValue = (double) static_cast<const juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (newValue);

    // Inside an open gesture only the value is sent. Otherwise one change becomes three records,
    // so a lone edit takes three of the 2048 slots.
    if (gestureOpen[(size_t) index])
    {
        push (clap::EVENT_PARAM_VALUE, index, plainValue);
    }
    else
    {
        push (clap::EVENT_PARAM_GESTURE_BEGIN, index);
        push (clap::EVENT_PARAM_VALUE, index, plainValue);
        push (clap::EVENT_PARAM_GESTURE_END, index);
    }
    announceChange();
}

void ClapOutputEventQueue::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    // A repeated begin is dropped here, as is an end without a begin in 787, so such duplicates
    // never reach the queue.
    if (! accepts (index) || gestureOpen[(size_t) index])
        return;

    gestureOpen[(size_t) index] = true;
    push (clap::EVENT_PARAM_GESTURE_BEGIN, index);
    announceChange();
}

void ClapOutputEventQueue::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (! accepts (index) || ! gestureOpen[(size_t) index])
        return;

    gestureOpen[(size_t) index] = false;
    push (clap::EVENT_PARAM_GESTURE_END, index);
    announceChange();
}

// A full queue drops the change: the host has neither processed nor flushed
// for thousands of edits, and blocking the editor would be worse.
void ClapOutputEventQueue::push (std::uint16_t type, int index, double plainValue)
{
    const juce::SpinLock::ScopedLockType lock (producerLock);
    // The lock orders producers only, since the fifo already lets its single reader run alongside
    // one writer. When the queue is full, write yields no slot and the lambda does not run.
    fifo.write (1).forEach ([&] (int slot) { changes[(size_t) slot] = { type, (std::uint16_t) index, plainValue }; });
}

void ClapOutputEventQueue::announceChange()
{
    if (onChangeQueued != nullptr)
        onChangeQueued();
}

void ClapOutputEventQueue::drainInto (const clap::output_events* events) noexcept
{
    // The read scope is taken before the null check, so with no event list the ready records are
    // consumed and discarded when the scope ends.
    const auto scope = fifo.read (fifo.getNumReady());
    if (events == nullptr || events->try_push == nullptr)
        return;

    scope.forEach ([&] (int slot)
    {
        const auto& change = changes[(size_t) slot];
        // The result of try_push is ignored, so a record the host refuses is lost and not retried.
        pushEvent (*events, change, ids[change.index]);
    });
}

bool ClapOutputEventQueue::pushEvent (const clap::output_events& events, const Change& change, clap::id id) noexcept
{
    if (change.type == clap::EVENT_PARAM_VALUE)
    {
        clap::event_param_value event {};
        // The header holds the size, time 0 (the block's start), the core event space, the type
        // and the live flag. The -1 fields mark the value as applying to every note, port, channel
        // and key.
        event.header = { sizeof (event), 0, clap::coreEventSpaceId, change.type, clap::EVENT_IS_LIVE };
        event.param_id = id;
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = change.plainValue;
        return events.try_push (&events, &event.header);
    }

    clap::event_param_gesture event {};
    event.header = { sizeof (event), 0, clap::coreEventSpaceId, change.type, clap::EVENT_IS_LIVE };
    event.param_id = id;
    return events.try_push (&events, &event.header);
}
