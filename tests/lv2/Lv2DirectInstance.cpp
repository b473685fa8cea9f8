/*
 * Loads the bundle's shared module, takes its first descriptor and instantiates it with a URID
 * map, a maximum-block option and the bounded-block feature, then connects every port to buffers
 * owned by this object. Ports are connected once, by address, so `setPort` changes only a float in
 * `controls`, which the module reads at its next `run`, and `run` copies audio through fixed input
 * and output buffers. State goes through the module's state interface as strings keyed by URI,
 * with a small struct passed as the callback handle to reach this object.
 */
#include "Lv2DirectInstance.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cstring>

namespace
{
// The bundle's port indices (its dsp.ttl): audio, then one control port per
// parameter in the parameters' host order, then "enabled".
enum Port : uint32_t
{
    // Audio ports take indices 0 to 3, so `firstParameterPort` is 4.
    audioInLeft,
    audioInRight,
    audioOutLeft,
    audioOutRight,
    firstParameterPort
};

struct ControlPort
{
    const char* id;
    float defaultValue;
};

// Order must match the control ports' indices; each value is what the port holds until `setPort`
// changes it.
const ControlPort parameterPorts[] = {
    { "chorusLevel", 45.0f }, { "chorusEQ", 50.0f },    { "delayMix", 30.0f },      { "delayTime", 375.0f },
    { "delayFeedback", 26.0f }, { "reverbType", 0.0f }, { "reverbSize", 75.0f },    { "reverbDecay", 65.0f },
    { "reverbDampen", 25.0f }, { "preDelay", 0.0f },    { "highPass", 140.0f },     { "lowPass", 10.0f },
    { "width", 100.0f },       { "reverbMix", 50.0f },
};
constexpr auto numParameterPorts = std::size (parameterPorts);
// 4 + 14 = 18: "enabled" follows the last parameter port.
constexpr uint32_t enabledPort = firstParameterPort + (uint32_t) numParameterPorts;

size_t parameterPortIndex (const std::string& id)
{
    for (size_t i = 0; i < numParameterPorts; ++i)
        if (id == parameterPorts[i].id)
            return i;
    // An unknown ID fails the test and falls back to index 0, so the call still touches a valid
    // control.
    ADD_FAILURE() << "no control port " << id;
    return 0;
}

juce::File moduleIn (const juce::File& bundle)
{
    // Looks only at the bundle's top level; with no module the returned File is empty and
    // `library.open` fails, leaving the instance invalid.
    const auto modules = bundle.findChildFiles (juce::File::findFiles, false, "*.so");
    return modules.isEmpty() ? juce::File() : modules.getFirst();
}
} // namespace

Lv2DirectInstance::Lv2DirectInstance (const juce::File& bundle, double sampleRate, uint32_t maxBlockLength)
    : maxBlock ((int32_t) maxBlockLength),
      inputLeft (maxBlockLength), inputRight (maxBlockLength), outputLeft (maxBlockLength), outputRight (maxBlockLength)
{
    for (const auto& port : parameterPorts)
        controls.push_back (port.defaultValue);
    // The option points at the member `maxBlock`, so it stays valid as long as this object does;
    // the all-zero entry ends the list.
    options = { { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    optionsFeature.data = options.data();
    stringType = map (LV2_ATOM__String);
    const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedBlockFeature, nullptr };

    // Any early return leaves `handle` null, which `isValid` reports and the destructor skips.
    if (! library.open (moduleIn (bundle).getFullPathName()))
        return;
    using Entry = const LV2_Descriptor* (*) (uint32_t);
    if (auto* entry = reinterpret_cast<Entry> (library.getFunction ("lv2_descriptor")))
        descriptor = entry (0);
    if (descriptor == nullptr)
        return;

    // The bundle path is handed over with a trailing '/'.
    handle = descriptor->instantiate (descriptor, sampleRate, (bundle.getFullPathName() + "/").toRawUTF8(), features);
    if (handle != nullptr)
        connectPorts();
}

Lv2DirectInstance::~Lv2DirectInstance()
{
    if (handle == nullptr)
        return;
    // An instance still active is deactivated before cleanup, as the LV2 call order requires.
    deactivate();
    descriptor->cleanup (handle);
}

LV2_URID Lv2DirectInstance::map (const char* uri)
{
    // URIDs are positions plus one, so 0 is never handed out: the first URI mapped gets 1, a
    // second gets 2, and mapping the first again returns 1.
    const auto found = std::find (mappedUris.begin(), mappedUris.end(), uri);
    if (found != mappedUris.end())
        return (LV2_URID) (found - mappedUris.begin()) + 1;
    mappedUris.emplace_back (uri);
    return (LV2_URID) mappedUris.size();
}

const char* Lv2DirectInstance::unmap (LV2_URID urid) const
{
    // An unknown URID, 0 included, gives an empty key.
    return urid >= 1 && urid <= mappedUris.size() ? mappedUris[urid - 1].c_str() : "";
}

LV2_URID Lv2DirectInstance::mapThroughHandle (LV2_URID_Map_Handle self, const char* uri)
{
    return static_cast<Lv2DirectInstance*> (self)->map (uri);
}

void Lv2DirectInstance::connectPorts()
{
    descriptor->connect_port (handle, audioInLeft, inputLeft.data());
    descriptor->connect_port (handle, audioInRight, inputRight.data());
    descriptor->connect_port (handle, audioOutLeft, outputLeft.data());
    descriptor->connect_port (handle, audioOutRight, outputRight.data());
    for (size_t i = 0; i < numParameterPorts; ++i)
        descriptor->connect_port (handle, firstParameterPort + (uint32_t) i, &controls[i]);
    descriptor->connect_port (handle, enabledPort, &enabled);
}

void Lv2DirectInstance::activate()
{
    if (active)
        return;
    descriptor->activate (handle);
    active = true;
}

void Lv2DirectInstance::deactivate()
{
    if (! active)
        return;
    descriptor->deactivate (handle);
    active = false;
}

void Lv2DirectInstance::run (const float* left, const float* right, float* outLeft, float* outRight, uint32_t frames)
{
    // `frames` must not exceed the maximum block length given at construction, the size of the
    // internal buffers.
    std::copy_n (left, frames, inputLeft.data());
    std::copy_n (right, frames, inputRight.data());
    descriptor->run (handle, frames);
    std::copy_n (outputLeft.data(), frames, outLeft);
    std::copy_n (outputRight.data(), frames, outRight);
}

void Lv2DirectInstance::setPort (const std::string& parameterId, float value)
{
    controls[parameterPortIndex (parameterId)] = value;
}

float Lv2DirectInstance::getPort (const std::string& parameterId) const
{
    return controls[parameterPortIndex (parameterId)];
}

Lv2DirectInstance::State Lv2DirectInstance::saveState()
{
    struct Saving
    {
        Lv2DirectInstance& self;
        State state;
    } saving { *this, {} };

    const auto* interface = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    if (interface == nullptr)
        return {};

    // Captureless, so it converts to the C callback; it reaches this object through the `Saving`
    // handle and rejects every type but string.
    const auto store = [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
    {
        auto& into = *static_cast<Saving*> (handle);
        if (type != into.self.stringType)
            return LV2_STATE_ERR_BAD_TYPE;
        const auto* text = static_cast<const char*> (value);
        // `strnlen` stops at the terminator or at `size`, so a value stored with its zero byte
        // keeps none of it.
        into.state[into.self.unmap (key)] = std::string (text, strnlen (text, size));
        return LV2_STATE_SUCCESS;
    };
    EXPECT_EQ (interface->save (handle, store, &saving, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr), LV2_STATE_SUCCESS);
    return saving.state;
}

LV2_State_Status Lv2DirectInstance::restoreState (const State& state)
{
    struct Restoring
    {
        Lv2DirectInstance& self;
        const State& state;
    } restoring { *this, state };

    const auto* interface = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    if (interface == nullptr)
        return LV2_STATE_ERR_UNKNOWN;

    const auto retrieve = [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
    {
        auto& from = *static_cast<Restoring*> (handle);
        const auto found = from.state.find (from.self.unmap (key));
        if (found == from.state.end())
            return nullptr;
        *size = found->second.size() + 1;
        *type = from.self.stringType;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.c_str();
    };
    return interface->restore (handle, retrieve, &restoring, 0, nullptr);
}

std::map<std::string, double> Lv2DirectInstance::savedParameterValues()
{
    std::map<std::string, double> values;
    for (const auto& [key, text] : saveState())
    {
        juce::MemoryBlock blob;
        // Only the value under a key ending in ":StateString" is read: base64 text decoded to the
        // framework's binary XML, whose children carry each parameter's id and value.
        if (! juce::String (key).endsWith (":StateString") || ! blob.fromBase64Encoding (text))
            continue;
        if (const auto document = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
            for (const auto* param : document->getChildIterator())
                values[param->getStringAttribute ("id").toStdString()] = param->getDoubleAttribute ("value");
    }
    return values;
}
