#pragma once

#include <juce_events/juce_events.h>

#include <optional>

// Which preset the settings were last loaded from, whoever loaded them: the
// preset column, a host's preset browser, or a host restoring settings (its
// own preset menu, an LV2 preset, a session). The preset column highlights
// it. A host restoring settings names no preset; which one they are, if
// any, is found by their values (PresetLibrary::findPresetHolding) by
// whoever shows it, on the message thread, and then kept here.
//
// Any thread but the audio thread may report a load; listeners, added and
// removed on the message thread, hear of every change there. Cheap to make:
// it starts nothing.
class LoadedPreset : private juce::AsyncUpdater
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void loadedPresetChanged() = 0;
    };

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    struct Preset
    {
        juce::String name;
        bool isFactory = false;

        bool operator== (const Preset& other) const { return name == other.name && isFactory == other.isFactory; }
    };

    struct State
    {
        enum class Kind
        {
            none,         // nothing loaded yet, or settings that are no preset
            preset,       // `preset`
            settingsOnly  // settings whose preset, if any, is still to be found
        };

        Kind kind = Kind::none;
        Preset preset;
        int generation = 0; // counts the loads, so that a finding is kept only for its own
    };

    void presetLoaded (const Preset& preset);
    void settingsRestored();

    State get() const;

    // What the settings of load `generation` turned out to be; ignored when
    // another load came since.
    void settingsFound (int generation, const std::optional<Preset>& preset);

private:
    void set (State::Kind kind, const Preset& preset);
    void handleAsyncUpdate() override;

    juce::CriticalSection lock;
    State state;
    juce::ListenerList<Listener> listeners;
};
