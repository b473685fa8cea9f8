/*
 * Wraps the processor as an LV2 instance. create reads the URID map and the host's maximum block
 * length, prepares the processor once, and maps the state keys. Each run first takes the control
 * ports, which applies changed values through the audio-thread parameter writer and marks them for
 * publication, and mirrors the enabled port into the bypass parameter. It then copies input to
 * output and processes the output in place, in pieces no longer than the prepared block size. The
 * baseline flag is set at construction and by restore, and run and isNewsFromHost read it to
 * decide whether the next run's port values are applied or only recorded.
 */
#include "Lv2PluginInstance.h"

#include "Lv2Features.h"
#include "Lv2Uris.h"
#include "InPlaceStereo.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cstring>

namespace
{
// What the processor is prepared for when the host states no maximum; runs
// longer than the prepared maximum are processed in pieces of it.
constexpr std::uint32_t defaultMaxBlockLength = 4096;

// Port values are compared by bit pattern rather than with ==, so a NaN that stays NaN is not news
// on every run, and 0.0 against -0.0 still counts as a change.
std::uint32_t bitsOf (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Scans the options array, which ends at an entry with key 0 and a null value, for buf-size
// maxBlockLength typed as atom Int. A missing, mistyped or non-positive value falls back to 4096.
std::uint32_t statedMaxBlockLength (const LV2_URID_Map& map, const LV2_Feature* const* features)
{
    const auto* options = Lv2Features::data<const LV2_Options_Option> (features, LV2_OPTIONS__options);
    if (options == nullptr)
        return defaultMaxBlockLength;

    const auto key = map.map (map.handle, LV2_BUF_SIZE__maxBlockLength);
    const auto intType = map.map (map.handle, LV2_ATOM__Int);
    for (auto* option = options; option->key != 0 || option->value != nullptr; ++option)
        if (option->key == key && option->type == intType && option->value != nullptr)
            if (const auto length = *static_cast<const std::int32_t*> (option->value); length > 0)
                return (std::uint32_t) length;
    return defaultMaxBlockLength;
}
} // namespace

Lv2PluginInstance* Lv2PluginInstance::create (double sampleRate, const LV2_Feature* const* features)
{
    const auto* map = Lv2Features::data<const LV2_URID_Map> (features, LV2_URID__map);
    // The negated comparison also rejects a NaN rate, which a test of sampleRate <= 0.0 would let
    // through.
    if (map == nullptr || ! (sampleRate > 0.0))
        return nullptr;

    auto* instance = new Lv2PluginInstance (sampleRate, *map);
    // The processor is prepared once, here, with the maximum block length; run splits longer runs
    // so that no block exceeds it.
    const auto maxBlock = (int) statedMaxBlockLength (*map, features);
    instance->processor->setRateAndBufferSizeDetails (sampleRate, maxBlock);
    instance->processor->prepareToPlay (sampleRate, maxBlock);
    return instance;
}

Lv2PluginInstance::Lv2PluginInstance (double, const LV2_URID_Map& map)
    : processor (std::make_unique<LumaireVerbProcessor>())
{
    // The URIDs are mapped once at construction, so save and restore only compare and pass these
    // numbers and never call the map themselves.
    stateStringKey = map.map (map.handle, Lv2Uris::stateString.toRawUTF8());
    programKey = map.map (map.handle, Lv2Uris::program.toRawUTF8());
    atomString = map.map (map.handle, LV2_ATOM__String);
    atomInt = map.map (map.handle, LV2_ATOM__Int);
}

Lv2PluginInstance::~Lv2PluginInstance() = default;

void Lv2PluginInstance::connectPort (std::uint32_t port, void* data) noexcept
{
    // Parameter ports go to their table slot, audio ports and the enabled port go by index, and
    // unknown ports are ignored. A port left unconnected stays null, and run skips it.
    if (const auto parameter = Lv2Ports::parameterAt (port))
    {
        parameterPorts[*parameter] = static_cast<const float*> (data);
        return;
    }

    switch (port)
    {
        case Lv2Ports::audioInLeft: audioIn[0] = static_cast<const float*> (data); break;
        case Lv2Ports::audioInRight: audioIn[1] = static_cast<const float*> (data); break;
        case Lv2Ports::audioOutLeft: audioOut[0] = static_cast<float*> (data); break;
        case Lv2Ports::audioOutRight: audioOut[1] = static_cast<float*> (data); break;
        case Lv2Ports::enabled: enabledPort = static_cast<const float*> (data); break;
        default: break;
    }
}

// A host activates an instance again after deactivating it (a stopped
// transport, a plug-in switched off and on, ports reconnected), and what it
// runs then must not carry the tail and echoes of what ran before. The host
// never activates while it runs the instance.
void Lv2PluginInstance::activate()
{
    processor->reset();
}

void Lv2PluginInstance::run (std::uint32_t frames) noexcept
{
    // Control ports and the enabled switch are handled before the frame check, so even a
    // zero-frame run delivers control changes.
    takeControlPorts();
    applyEnabledPort();

    if (frames == 0 || audioIn[0] == nullptr || audioIn[1] == nullptr || audioOut[0] == nullptr || audioOut[1] == nullptr)
        return;

    // The processor works in place on the host's output buffers, which therefore receive the input
    // first.
    copyInputToOutput (audioIn, audioOut, frames);

    // getBlockSize is the maximum length from create, clamped to at least 1 so the loop always
    // advances. For 10000 frames and a block of 4096, the pieces are 4096, 4096 and 1808.
    const auto maxPiece = (std::uint32_t) std::max (processor->getBlockSize(), 1);
    for (std::uint32_t done = 0; done < frames;)
    {
        const auto piece = std::min (maxPiece, frames - done);
        // This buffer refers to the host's output memory starting at offset done and copies no
        // samples.
        juce::AudioBuffer<float> block (audioOut, 2, (int) done, (int) piece);
        // With a bypass parameter, the processor always runs and bypasses itself, since
        // applyEnabledPort has set that parameter. Without one, an enabled value of 0.5 or less
        // uses the framework's bypassed processing.
        if (enabledPort == nullptr || *enabledPort > 0.5f || processor->getBypassParameter() != nullptr)
            processor->processBlock (block, noMidi);
        else
            processor->processBlockBypassed (block, noMidi);
        done += piece;
    }
}

// The one place where the host's on/off switch reaches the processor: its
// own bypass parameter where it has one (1 there means bypassed), the
// framework's pass-through otherwise (run).
void Lv2PluginInstance::applyEnabledPort() noexcept
{
    auto* bypass = processor->getBypassParameter();
    if (bypass == nullptr || enabledPort == nullptr)
        return;

    // The sense is inverted: enabled 1 gives bypass 0 and enabled 0 gives bypass 1. The parameter
    // is written only when its value differs, so a steady switch causes no notification each run.
    const auto bypassed = *enabledPort > 0.5f ? 0.0f : 1.0f;
    if (! juce::exactlyEqual (bypass->getValue(), bypassed))
        bypass->setValue (bypassed);
}

void Lv2PluginInstance::takeControlPorts() noexcept
{
    // The mode is read once, so every port in this run sees the same baseline even if restore
    // changes it meanwhile on another thread.
    const auto mode = baseline.load();

    for (size_t i = 0; i < parameterPorts.size(); ++i)
    {
        if (parameterPorts[i] == nullptr)
            continue;

        const auto value = *parameterPorts[i];
        // Outside tracking, each value is recorded as seen but applied only for a new instance;
        // after a restore, the restored settings win.
        if (mode != PortBaseline::tracking)
        {
            seenPortValues[i] = value;
            if (mode == PortBaseline::applyAtNextRun)
                applyPortValue (i, value);
        }
        else if (bitsOf (value) != bitsOf (seenPortValues[i].load()))
        {
            // In tracking mode, only a value whose bits differ from the last seen value is
            // applied.
            seenPortValues[i] = value;
            applyPortValue (i, value);
        }
    }

    // Once every connected port has been recorded, later runs only track changes.
    if (mode != PortBaseline::tracking)
        baseline = PortBaseline::tracking;
}

void Lv2PluginInstance::applyPortValue (size_t parameterIndex, float value) noexcept
{
    // A value is marked for publication only when the writer accepted it; publishHostValues later
    // clears the mark on the message thread.
    if (parameterWriter.write (parameterIndex, value))
        valuesToPublish[parameterIndex] = true;
}

bool Lv2PluginInstance::isNewsFromHost (size_t parameterIndex, float portValue) const noexcept
{
    switch (baseline.load())
    {
        // Before a new instance's first run, every port value is about to be applied, so all
        // values are news; after a restore, none are.
        case PortBaseline::applyAtNextRun: return true;
        case PortBaseline::keepSettingsAtNextRun: return false;
        case PortBaseline::tracking: break;
    }
    return bitsOf (portValue) != bitsOf (seenPortValues[parameterIndex].load());
}

void Lv2PluginInstance::publishHostValues()
{
    // exchange clears each flag as it reads it, so a value the audio thread marks again afterwards
    // is published on the next call rather than lost.
    for (size_t i = 0; i < valuesToPublish.size(); ++i)
        if (valuesToPublish[i].exchange (false))
            parameterWriter.publish (i);
}

//==============================================================================
// The state is the processor's state blob in the framework's base-64 form,
// a string under the key the framework's LV2 wrapper used.
LV2_State_Status Lv2PluginInstance::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    // Port values still pending reach the parameter tree first, so the saved blob holds what the
    // host's ports set.
    publishHostValues();

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    const auto text = blob.toBase64Encoding();
    // The size counts the terminating null. POD and portable let the host copy the string as plain
    // bytes and move it between machines.
    return store (handle, stateStringKey, text.toRawUTF8(), text.getNumBytesAsUTF8() + 1, atomString,
                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2PluginInstance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    size_t size = 0;
    std::uint32_t type = 0, flags = 0;

    // The framework's presets of the processor's programs: the processor has
    // one, which holds no settings.
    const auto* programData = retrieve (handle, programKey, &size, &type, &flags);
    // A program number counts only when it is typed atom Int and exactly four bytes long; it takes
    // priority over the state string, which is then not read.
    if (programData != nullptr && type == atomInt && size == sizeof (std::int32_t))
    {
        std::int32_t program;
        std::memcpy (&program, programData, sizeof (program));
        processor->setCurrentProgram (program);
        return LV2_STATE_SUCCESS;
    }

    const auto* data = retrieve (handle, stateStringKey, &size, &type, &flags);
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != atomString)
        return LV2_STATE_ERR_BAD_TYPE;

    const auto* text = static_cast<const char*> (data);
    // The length stops at the first null within size bytes, so a string stored with or without its
    // terminator decodes the same.
    const auto length = std::find (text, text + size, '\0') - text;
    juce::MemoryBlock blob;
    if (! blob.fromBase64Encoding (juce::String::fromUTF8 (text, (int) length)))
        return LV2_STATE_ERR_UNKNOWN;

    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    // After a restore, the ports' values at the next run are recorded but not applied, so the
    // restored settings survive.
    baseline = PortBaseline::keepSettingsAtNextRun;
    return LV2_STATE_SUCCESS;
}
