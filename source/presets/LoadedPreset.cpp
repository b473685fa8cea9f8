/*
 * Guards the state with a lock so that any thread may report a load, and passes listener calls
 * through the async updater to the message thread, where several quick loads may end in a single
 * call.
 */
#include "LoadedPreset.h"

void LoadedPreset::presetLoaded (const Preset& preset)
{
    set (State::Kind::preset, preset);
}

void LoadedPreset::settingsRestored()
{
    set (State::Kind::settingsOnly, {});
}

void LoadedPreset::set (State::Kind kind, const Preset& preset)
{
    {
        const juce::ScopedLock sl (lock);
        // Each load bumps the generation, so a finding from settingsFound that was worked out for
        // an earlier load is discarded.
        state = { kind, preset, state.generation + 1 };
    }
    triggerAsyncUpdate();
}

void LoadedPreset::handleAsyncUpdate()
{
    listeners.call ([] (Listener& listener) { listener.loadedPresetChanged(); });
}

LoadedPreset::State LoadedPreset::get() const
{
    const juce::ScopedLock sl (lock);
    return state;
}

// The finder already shows what it found, and no one else asked: nobody is told.
void LoadedPreset::settingsFound (int generation, const std::optional<Preset>& preset)
{
    const juce::ScopedLock sl (lock);
    if (state.generation != generation || state.kind != State::Kind::settingsOnly)
        return;
    state.kind = preset.has_value() ? State::Kind::preset : State::Kind::none;
    state.preset = preset.value_or (Preset {});
}
