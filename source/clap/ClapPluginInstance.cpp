#include "ClapPluginInstance.h"

#include "ClapAudioExtensions.h"
#include "ClapEventLoopExtensions.h"
#include "ClapGuiExtension.h"
#include "ClapParamsExtension.h"
#include "ClapPresetLoad.h"
#include "ClapRemoteControls.h"
#include "ClapStateExtensions.h"
#include "InPlaceStereo.h"
#include "StateDocumentParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
constexpr auto numChannels = ClapPluginInstance::numChannels;

bool hasStereoBuffers (const clap::audio_buffer* buffers, std::uint32_t count)
{
    return count >= 1 && buffers != nullptr && buffers[0].data32 != nullptr && buffers[0].channel_count >= numChannels
           && buffers[0].data32[0] != nullptr && buffers[0].data32[1] != nullptr;
}

bool isParameterValueEvent (const clap::event_header* header) noexcept
{
    return header != nullptr && header->space_id == clap::coreEventSpaceId && header->type == clap::EVENT_PARAM_VALUE
           && header->size >= sizeof (clap::event_param_value);
}
} // namespace

//==============================================================================
const clap::plugin* ClapPluginInstance::create (const clap::host& host, const clap::plugin_descriptor& descriptor)
{
    auto* instance = new ClapPluginInstance (host, descriptor);
    return &instance->plugin;
}

juce::AudioProcessor* ClapPluginInstance::getProcessor (const clap::plugin& plugin)
{
    return from (&plugin).processor.get();
}

ClapPluginInstance& ClapPluginInstance::from (const clap::plugin* plugin)
{
    return *static_cast<ClapPluginInstance*> (plugin->plugin_data);
}

ClapPluginInstance::ClapPluginInstance (const clap::host& hostToUse, const clap::plugin_descriptor& descriptor)
    : host (hostToUse)
{
    plugin.desc = &descriptor;
    plugin.plugin_data = this;
    plugin.init = [] (const clap::plugin* p) { return from (p).init(); };
    plugin.destroy = [] (const clap::plugin* p) { delete &from (p); };
    plugin.activate = [] (const clap::plugin* p, double rate, std::uint32_t, std::uint32_t maxFrames)
    {
        return from (p).activate (rate, maxFrames);
    };
    plugin.deactivate = [] (const clap::plugin* p) { from (p).deactivate(); };
    plugin.start_processing = [] (const clap::plugin* p)
    {
        auto& self = from (p);
        self.processing = self.active.load();
        return self.processing.load();
    };
    plugin.stop_processing = [] (const clap::plugin* p) { from (p).processing = false; };
    plugin.reset = [] (const clap::plugin* p)
    {
        if (auto& self = from (p); self.processor != nullptr)
            self.processor->reset();
    };
    plugin.process = [] (const clap::plugin* p, const clap::process* data)
    {
        return data != nullptr ? from (p).process (*data) : clap::process_status { clap::PROCESS_ERROR };
    };
    plugin.get_extension = [] (const clap::plugin* p, const char* id) { return from (p).getExtension (id); };
    plugin.on_main_thread = [] (const clap::plugin* p) { from (p).onMainThread(); };
}

//==============================================================================
bool ClapPluginInstance::init()
{
    if (processor != nullptr)
        return true;

    hostExtensions.emplace (host);
    processor = std::make_unique<LumaireVerbProcessor>();
    parameterMap.emplace (*processor);
    parameterWriter.emplace (processor->parameters);

    std::array<clap::id, numParameters> ids {};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = parameterMap->idAt (i);
    outputEvents.emplace (*processor, ids);
    outputEvents->onChangeQueued = [this]
    {
        if (! processing)
            hostExtensions->requestFlush();
    };

    eventLoop.emplace (*hostExtensions);

    // Timers and descriptors are registered from the main-thread callback
    // that follows, not from inside init.
    hostExtensions->requestCallback();
    return true;
}

bool ClapPluginInstance::activate (double rate, std::uint32_t maxFrames)
{
    if (processor == nullptr || ! std::isfinite (rate) || rate <= 0.0 || active)
        return false;

    eventLoop->attach();

    const auto maxBlock = (int) std::min<std::uint32_t> (std::max<std::uint32_t> (maxFrames, 1), INT_MAX);
    sampleRate = rate;
    processor->setRateAndBufferSizeDetails (rate, maxBlock);
    processor->prepareToPlay (rate, maxBlock);
    reportedTail = currentTailSamples();
    active = true;
    return true;
}

void ClapPluginInstance::deactivate()
{
    if (! active)
        return;

    active = false;
    processing = false;
    processor->releaseResources();
}

void ClapPluginInstance::onMainThread()
{
    if (processor == nullptr)
        return;

    eventLoop->attach();
    publishHostValues();

    if (std::exchange (valueRescanPending, false))
        hostExtensions->rescanParameterValues();
}

//==============================================================================
clap::process_status ClapPluginInstance::process (const clap::process& data) noexcept
{
    const auto frames = data.frames_count;
    if (! active)
        return clap::PROCESS_ERROR;

    // A block of no frames still carries events; its buffers may be empty.
    float* channels[numChannels] = { nullptr, nullptr };
    if (frames > 0)
    {
        if (! hasStereoBuffers (data.audio_inputs, data.audio_inputs_count)
            || ! hasStereoBuffers (data.audio_outputs, data.audio_outputs_count))
            return clap::PROCESS_ERROR;

        channels[0] = data.audio_outputs[0].data32[0];
        channels[1] = data.audio_outputs[0].data32[1];
        copyInputToOutput (data.audio_inputs[0].data32, channels, frames);
        data.audio_outputs[0].constant_mask = 0;
    }

    // Each parameter event splits the block where it falls; every piece is an
    // ordinary block for the processor, which pushes what changed before it.
    std::uint32_t position = 0;
    bool appliedAny = false;
    const auto* in = data.in_events;
    const auto numEvents = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size (in) : 0u;

    for (std::uint32_t i = 0; i < numEvents; ++i)
    {
        const auto* header = in->get (in, i);
        if (! isParameterValueEvent (header))
            continue;

        const auto at = std::clamp (header->time, position, frames);
        renderFrames (channels, position, at);
        position = at;
        appliedAny = applyParameterEvent (*header) || appliedAny;
    }

    renderFrames (channels, position, frames);
    outputEvents->drainInto (data.out_events);

    if (appliedAny && ! publicationRequested.exchange (true))
        hostExtensions->requestCallback();

    reportTailChange();
    return clap::PROCESS_CONTINUE;
}

void ClapPluginInstance::renderFrames (float* const* channels, std::uint32_t from, std::uint32_t to) noexcept
{
    if (to <= from)
        return;

    juce::AudioBuffer<float> piece (channels, (int) numChannels, (int) from, (int) (to - from));
    if (parameterMap->isBypassed())
        processor->processBlockBypassed (piece, noMidi);
    else
        processor->processBlock (piece, noMidi);
}

bool ClapPluginInstance::applyParameterEvent (const clap::event_header& header) noexcept
{
    const auto& event = reinterpret_cast<const clap::event_param_value&> (header);
    const auto index = parameterMap->indexOf (event.param_id);
    if (index == ClapParameterMap::bypassIndex)
    {
        // The host keeps the bypass; only the audio thread reads it.
        parameterMap->setBypassed (event.value >= 0.5);
        return false;
    }

    if (! index || ! parameterWriter->write (*index, event.value))
        return false;

    hostValuesToPublish[*index] = true;
    return true;
}

// Main thread: the host's values reach the parameter tree (so that a state
// save holds them) and the editor, without being reported back to the host.
void ClapPluginInstance::publishHostValues()
{
    publicationRequested = false;
    const ClapOutputEventQueue::ScopedIgnore ignore (*outputEvents);

    for (size_t i = 0; i < hostValuesToPublish.size(); ++i)
        if (hostValuesToPublish[i].exchange (false))
            parameterWriter->publish (i);
}

// Inactive, the host flushes on the main thread; active but not processing,
// on the audio thread, where publication waits for the main-thread callback.
void ClapPluginInstance::flushParameters (const clap::input_events* in, const clap::output_events* out)
{
    if (processor == nullptr)
        return;

    bool appliedAny = false;
    const auto numEvents = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size (in) : 0u;

    for (std::uint32_t i = 0; i < numEvents; ++i)
        if (const auto* header = in->get (in, i); isParameterValueEvent (header))
            appliedAny = applyParameterEvent (*header) || appliedAny;

    outputEvents->drainInto (out);

    if (! appliedAny)
        return;

    if (! active && hostExtensions->isMainThread())
        publishHostValues();
    else if (! publicationRequested.exchange (true))
        hostExtensions->requestCallback();
}

std::uint32_t ClapPluginInstance::currentTailSamples() const noexcept
{
    const auto samples = processor->getTailLengthSeconds() * sampleRate.load();
    if (! (samples < (double) INT32_MAX)) // endless, or not a number
        return INT32_MAX;
    return samples > 0.0 ? (std::uint32_t) std::ceil (samples) : 0u;
}

// What the host is told the tail is, remembered so that a change is noticed.
std::uint32_t ClapPluginInstance::reportTail() noexcept
{
    const auto tail = currentTailSamples();
    reportedTail = tail;
    return tail;
}

// The tail may follow the settings; a host that offers the tail extension is
// told as soon as a block ends with a different one.
void ClapPluginInstance::reportTailChange() noexcept
{
    const auto tail = currentTailSamples();
    if (reportedTail.exchange (tail) != tail)
        hostExtensions->tailChanged();
}

//==============================================================================
// The state is the processor's state blob; while the host's bypass is on, a
// mark after it keeps that too, so that the host finds its switch as it left
// it. Without the mark the state is the blob alone, as it always was, and the
// plug-in's own reading of a blob stops at the blob's end either way.
namespace
{
constexpr char bypassedMark[] = { 'b', 'y', 'p', 'a', 's', 's', 'e', 'd' };

bool endsWithBypassedMark (const juce::MemoryBlock& state)
{
    constexpr auto markSize = sizeof (bypassedMark);
    return state.getSize() > markSize
           && std::memcmp (static_cast<const char*> (state.getData()) + state.getSize() - markSize, bypassedMark, markSize) == 0;
}
} // namespace

bool ClapPluginInstance::saveState (juce::MemoryBlock& blob)
{
    if (processor == nullptr)
        return false;

    publishHostValues();
    processor->getStateInformation (blob);
    if (parameterMap->isBypassed())
        blob.append (bypassedMark, sizeof (bypassedMark));
    return true;
}

// A blob that is not a state leaves the state untouched.
bool ClapPluginInstance::loadState (const juce::MemoryBlock& blob)
{
    if (processor == nullptr || StateDocumentParser::parseBlob (blob.getData(), (int) blob.getSize()) == nullptr)
        return false;

    {
        // The host set these values itself.
        const ClapOutputEventQueue::ScopedIgnore ignore (*outputEvents);
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
    }
    parameterMap->setBypassed (endsWithBypassedMark (blob));

    // Hosts that keep their own record of the values (Qtractor) load a
    // session's state first and restore that record afterwards; told of new
    // values in between, they compare them with a record still at its
    // defaults and take the session for changed. From the main-thread
    // callback the rescan comes after the host has finished its load.
    valueRescanPending = true;
    hostExtensions->requestCallback();
    return true;
}

// A preset from the host's own preset browser (ClapPresetDiscoveryFactory
// listed it). Its values reach the host as the editor's do, through the
// output event queue, so the host records them like knob turns.
bool ClapPluginInstance::loadPreset (std::uint32_t locationKind, const char* location, const char* loadKey)
{
    if (processor == nullptr)
        return false;

    const auto error = ClapPresetLoad::load (processor->parameters, processor->getLoadedPreset(), locationKind, location, loadKey);
    if (error.isNotEmpty())
    {
        hostExtensions->presetLoadFailed (locationKind, location, loadKey, error.toRawUTF8());
        return false;
    }
    hostExtensions->presetLoaded (locationKind, location, loadKey);
    return true;
}

//==============================================================================
bool ClapPluginInstance::offersEditor() const
{
    return processor != nullptr && processor->hasEditor();
}

// Only a host with timer support gets an editor: nothing else would run its
// window. The extension itself is there for every host, since hosts learn
// whether a plug-in has an editor from an instance made for a quick scan,
// whose host object need not offer what the real one does.
bool ClapPluginInstance::createEditor()
{
    if (! offersEditor() || ! eventLoop->canDriveEditor() || editorWindow != nullptr || ! hostExtensions->isMainThread())
        return false;

    eventLoop->attach();
    editorWindow = std::make_unique<EmbeddedEditorWindow> (*processor, [this] (int width, int height)
    {
        return hostExtensions->requestResize (width, height);
    });

    if (! editorWindow->hasEditor())
        editorWindow.reset();

    return editorWindow != nullptr;
}

void ClapPluginInstance::destroyEditor()
{
    editorWindow.reset();
}

bool ClapPluginInstance::setEditorParent (const clap::window& window)
{
    return editorWindow != nullptr && window.api != nullptr && std::strcmp (window.api, clap::windowApiX11) == 0
           && editorWindow->embedInto (reinterpret_cast<void*> (window.x11));
}

// The host's scale replaces the desktop's (the editor reads that only where
// no host passes one); the user's zoom applies on top of it.
bool ClapPluginInstance::setEditorScale (double scale)
{
    if (editorWindow == nullptr || ! std::isfinite (scale) || scale <= 0.0)
        return false;
    editorWindow->setEditorScale ((float) scale);
    return true;
}

bool ClapPluginInstance::getEditorSize (std::uint32_t& width, std::uint32_t& height) const
{
    if (editorWindow == nullptr)
        return false;

    const auto size = editorWindow->getHostSize();
    width = (std::uint32_t) size.x;
    height = (std::uint32_t) size.y;
    return true;
}

bool ClapPluginInstance::setEditorVisible (bool shouldBeVisible)
{
    if (editorWindow == nullptr)
        return false;
    editorWindow->setVisible (shouldBeVisible);
    return true;
}

//==============================================================================
// The host makes its window of the size it asks for here: that window is
// watched, to learn whether the host counts physical pixels.
bool ClapPluginInstance::tellHostEditorSize (std::uint32_t& width, std::uint32_t& height)
{
    if (! getEditorSize (width, height))
        return false;
    editorWindow->hostWasToldSize();
    return true;
}

void ClapPluginInstance::onTimer (clap::id timerId)
{
    eventLoop->onTimer (timerId);
    publishHostValues();
    if (editorWindow != nullptr)
        editorWindow->followHostWindow();
}

void ClapPluginInstance::onFd (int fd)
{
    eventLoop->onFd (fd);
}

//==============================================================================
const void* ClapPluginInstance::getExtension (const char* id) const
{
    if (id == nullptr || processor == nullptr)
        return nullptr;

    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };

    if (is (clap::extAudioPorts)) return &ClapAudioExtensions::audioPorts;
    if (is (clap::extNotePorts)) return &ClapAudioExtensions::notePorts;
    if (is (clap::extLatency)) return &ClapAudioExtensions::latency;
    if (is (clap::extTail)) return &ClapAudioExtensions::tail;
    if (is (clap::extParams)) return &ClapParamsExtension::params;
    if (is (clap::extState)) return &ClapStateExtensions::state;
    if (is (clap::extPresetLoad) || is (clap::extPresetLoadDraft)) return &ClapStateExtensions::presetLoad;
    if (is (clap::extTimerSupport)) return &ClapEventLoopExtensions::timerSupport;
    if (is (clap::extPosixFdSupport)) return &ClapEventLoopExtensions::fdSupport;
    if (is (clap::extRemoteControls) || is (clap::extRemoteControlsDraft)) return &ClapRemoteControls::extension;
    if (is (clap::extGui)) return offersEditor() ? &ClapGuiExtension::gui : nullptr;
    return nullptr;
}
