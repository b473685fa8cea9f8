#pragma once

#include "AudioThreadParameterWriter.h"
#include "LumaireVerbProcessor.h"
#include "Lv2Ports.h"
#include "PluginMessageThread.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <memory>

// One plug-in instance as an LV2 host drives it: the processor behind the
// ports that Lv2Ports lists, and its state under the keys of Lv2Uris.
//
// The host owns the parameter values it shows, records and automates: the
// input control ports. A port value that changes reaches the processor at
// the start of the next run (on the audio thread, through
// AudioThreadParameterWriter), and the parameter tree and the editor later,
// on the message thread. Values the plug-in changes itself (its editor, its
// preset browser, a restored state) reach the host through the editor's
// write function (Lv2UiInstance), the only way LV2 gives a plug-in to change
// an input port.
//
// Port values that the plug-in has not seen change are no news: after a
// restored state, the ports' values at the next run are taken as they are
// and not applied, so a host that restores a session or preset without port
// values for the parameters (saved before the module had them) keeps the
// restored settings, and the editor brings the host's values in line.
// A new instance takes the ports' values at its first run, so a host that
// knows only port values (or sets some on the command line) is heard.
class Lv2PluginInstance
{
public:
    // Null when the host lacks the URID map.
    static Lv2PluginInstance* create (double sampleRate, const LV2_Feature* const* features);
    ~Lv2PluginInstance();

    void connectPort (std::uint32_t port, void* data) noexcept;
    void activate();
    void run (std::uint32_t frames) noexcept;

    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    // For the editor, which the host gives the instance (instance-access).
    LumaireVerbProcessor& getProcessor() noexcept { return *processor; }

    // Whether a port value that the host reports is news to the plug-in (it
    // differs from what the ports held when they were last looked at, or a
    // new instance has yet to take the ports' values), rather than a value
    // the plug-in has already taken or chosen to keep its own settings over.
    bool isNewsFromHost (size_t parameterIndex, float portValue) const noexcept;

    // Message thread: the values the ports brought in reach the parameter
    // tree (so that a saved state holds them) and the parameters' listeners.
    void publishHostValues();

    // The port values at the next run: applied (a new instance) or only
    // taken note of (after a restored state).
    enum class PortBaseline { applyAtNextRun, keepSettingsAtNextRun, tracking };

private:
    Lv2PluginInstance (double sampleRate, const LV2_URID_Map& map);

    void takeControlPorts() noexcept;
    void applyPortValue (size_t parameterIndex, float value) noexcept;
    void applyEnabledPort() noexcept;

    const juce::ScopedJuceInitialiser_GUI framework;
    PluginMessageThread::WhileNoEditor messageThread;
    std::unique_ptr<LumaireVerbProcessor> processor;
    AudioThreadParameterWriter parameterWriter { processor->parameters };

    const float* audioIn[2] {};
    float* audioOut[2] {};
    std::array<const float*, numParameters> parameterPorts {};
    const float* enabledPort = nullptr;

    std::atomic<PortBaseline> baseline { PortBaseline::applyAtNextRun };
    std::array<std::atomic<float>, numParameters> seenPortValues {};
    std::array<std::atomic<bool>, numParameters> valuesToPublish {};

    LV2_URID stateStringKey = 0, programKey = 0, atomString = 0, atomInt = 0;
    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE (Lv2PluginInstance)
};
