#pragma once

#include "AudioThreadParameterWriter.h"
#include "ClapEditorWindow.h"
#include "ClapHostEventLoop.h"
#include "ClapHostExtensions.h"
#include "ClapOutputEventQueue.h"
#include "ClapParameterMap.h"
#include "LumaireVerbProcessor.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>

// One plug-in instance as a CLAP host drives it: the processor behind the
// plug-in object and its extension tables (audio and note ports, parameters,
// state, latency, tail, editor, timer and fd callbacks, remote controls,
// preset load).
//
// Threads, as the format assigns them: the main thread creates, initialises,
// activates and destroys the instance, saves and loads state and runs the
// editor and the framework's messages; the audio thread processes, resets and
// flushes while active. Host parameter values are applied on the audio thread
// at their sample offset and reach the editor and the parameter tree later on
// the main thread; changes made in the editor travel the other way through
// the output event queue.
class ClapPluginInstance
{
public:
    // The plug-in object for the host; its destroy() deletes the instance.
    static const clap::plugin* create (const clap::host& host, const clap::plugin_descriptor& descriptor);

    // The processor behind a plug-in object that create() made, once it is
    // initialised: for hosts in the same process, such as the tests.
    static juce::AudioProcessor* getProcessor (const clap::plugin& plugin);

private:
    ClapPluginInstance (const clap::host& host, const clap::plugin_descriptor& descriptor);
    static ClapPluginInstance& from (const clap::plugin* plugin);

    bool init();
    bool activate (double sampleRate, std::uint32_t maxFrames);
    void deactivate();
    clap::process_status process (const clap::process& data) noexcept;
    const void* getExtension (const char* id) const;
    void onMainThread();

    void renderFrames (float* const* channels, std::uint32_t from, std::uint32_t to) noexcept;
    void applyParameterEvents (const clap::input_events* events, std::uint32_t upTo, std::uint32_t& next, std::uint32_t& position,
                               float* const* channels) noexcept;
    bool applyParameterEvent (const clap::event_header& header) noexcept;
    void publishHostValues();
    void flushParameters (const clap::input_events* in, const clap::output_events* out);
    std::uint32_t currentTailSamples() const noexcept;
    void reportTailChange() noexcept;

    bool saveState (const clap::ostream& stream);
    bool loadState (const clap::istream& stream);
    bool loadPreset (std::uint32_t locationKind, const char* location, const char* loadKey);

    bool offersEditor() const;
    bool createEditor();
    bool setEditorParent (const clap::window& window);
    bool getEditorSize (std::uint32_t& width, std::uint32_t& height) const;

    static const clap::plugin_audio_ports audioPortsExtension;
    static const clap::plugin_note_ports notePortsExtension;
    static const clap::plugin_params paramsExtension;
    static const clap::plugin_state stateExtension;
    static const clap::plugin_latency latencyExtension;
    static const clap::plugin_tail tailExtension;
    static const clap::plugin_gui guiExtension;
    static const clap::plugin_timer_support timerExtension;
    static const clap::plugin_posix_fd_support fdExtension;
    static const clap::plugin_preset_load presetLoadExtension;

    clap::plugin plugin {};
    const clap::host& host;

    // Everything below exists from init() on. Destroyed in reverse order: the
    // editor before the processor it shows, the processor's listeners before
    // the processor, the host's timers and descriptors before the host's tables.
    std::optional<ClapHostExtensions> hostExtensions;
    std::unique_ptr<LumaireVerbProcessor> processor;
    std::optional<ClapParameterMap> parameterMap;
    std::optional<AudioThreadParameterWriter> parameterWriter;
    std::optional<ClapOutputEventQueue> outputEvents;
    std::optional<ClapHostEventLoop> eventLoop;
    std::unique_ptr<ClapEditorWindow> editorWindow;

    std::atomic<bool> active { false };
    std::atomic<bool> processing { false };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<std::uint32_t> reportedTail { 0 };

    // Host values applied on the audio thread that the main thread has yet to
    // pass on to the tree and the editor.
    std::array<std::atomic<bool>, numParameters> hostValuesToPublish {};
    std::atomic<bool> publicationRequested { false };

    // A loaded state's values reach the host through a rescan from the
    // main-thread callback after the load, not from inside it (see loadState).
    bool valueRescanPending = false;

    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE (ClapPluginInstance)
};
