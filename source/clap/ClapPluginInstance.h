#pragma once

#include "AudioThreadParameterWriter.h"
#include "EmbeddedEditorWindow.h"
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
// plug-in object, its life from init to destroy, processing, and what the
// extensions ask of it. The extensions' own tables live in one small file per
// group (ClapAudioExtensions, ClapParamsExtension, ClapStateExtensions,
// ClapGuiExtension, ClapEventLoopExtensions, ClapRemoteControls); each turns
// the host's calls into calls of the instance it reaches through from().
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

    static constexpr std::uint32_t numChannels = 2;

private:
    friend class ClapAudioExtensions;
    friend class ClapParamsExtension;
    friend class ClapStateExtensions;
    friend class ClapGuiExtension;
    friend class ClapEventLoopExtensions;

    ClapPluginInstance (const clap::host& host, const clap::plugin_descriptor& descriptor);
    static ClapPluginInstance& from (const clap::plugin* plugin);

    bool init();
    bool activate (double sampleRate, std::uint32_t maxFrames);
    void deactivate();
    clap::process_status process (const clap::process& data) noexcept;
    const void* getExtension (const char* id) const;
    void onMainThread();

    void renderFrames (float* const* channels, std::uint32_t from, std::uint32_t to) noexcept;
    bool applyParameterEvent (const clap::event_header& header) noexcept;
    void publishHostValues();
    void flushParameters (const clap::input_events* in, const clap::output_events* out);
    std::uint32_t currentTailSamples() const noexcept;
    std::uint32_t reportTail() noexcept;
    void reportTailChange() noexcept;

    bool saveState (juce::MemoryBlock& blob);
    bool loadState (const juce::MemoryBlock& blob);
    bool loadPreset (std::uint32_t locationKind, const char* location, const char* loadKey);

    bool offersEditor() const;
    bool createEditor();
    void destroyEditor();
    bool setEditorParent (const clap::window& window);
    bool setEditorScale (double scale);
    bool getEditorSize (std::uint32_t& width, std::uint32_t& height) const;
    bool tellHostEditorSize (std::uint32_t& width, std::uint32_t& height);
    bool setEditorVisible (bool shouldBeVisible);
    void onTimer (clap::id timerId);
    void onFd (int fd);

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
    std::unique_ptr<EmbeddedEditorWindow> editorWindow;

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
