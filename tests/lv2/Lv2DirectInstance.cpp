#include "Lv2DirectInstance.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cstring>

namespace
{
// The bundle's port indices (its dsp.ttl).
enum Port : uint32_t
{
    audioInLeft,
    audioInRight,
    audioOutLeft,
    audioOutRight,
    eventsInPort,
    eventsOutPort,
    latencyPort,
    freeWheelingPort,
    enabledPort
};

constexpr size_t eventBufferWords = 1024;

juce::File moduleIn (const juce::File& bundle)
{
    const auto modules = bundle.findChildFiles (juce::File::findFiles, false, "*.so");
    return modules.isEmpty() ? juce::File() : modules.getFirst();
}
} // namespace

Lv2DirectInstance::Lv2DirectInstance (const juce::File& bundle, double sampleRate, uint32_t maxBlockLength)
    : maxBlock ((int32_t) maxBlockLength),
      inputLeft (maxBlockLength), inputRight (maxBlockLength), outputLeft (maxBlockLength), outputRight (maxBlockLength),
      eventsIn (eventBufferWords), eventsOut (eventBufferWords)
{
    options = { { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    optionsFeature.data = options.data();
    sequenceType = map (LV2_ATOM__Sequence);
    chunkType = map (LV2_ATOM__Chunk);
    const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedBlockFeature, nullptr };

    if (! library.open (moduleIn (bundle).getFullPathName()))
        return;
    using Entry = const LV2_Descriptor* (*) (uint32_t);
    if (auto* entry = reinterpret_cast<Entry> (library.getFunction ("lv2_descriptor")))
        descriptor = entry (0);
    if (descriptor == nullptr)
        return;

    handle = descriptor->instantiate (descriptor, sampleRate, (bundle.getFullPathName() + "/").toRawUTF8(), features);
    if (handle != nullptr)
        connectPorts();
}

Lv2DirectInstance::~Lv2DirectInstance()
{
    if (handle == nullptr)
        return;
    deactivate();
    descriptor->cleanup (handle);
}

LV2_URID Lv2DirectInstance::map (const char* uri)
{
    const auto found = std::find (mappedUris.begin(), mappedUris.end(), uri);
    if (found != mappedUris.end())
        return (LV2_URID) (found - mappedUris.begin()) + 1;
    mappedUris.emplace_back (uri);
    return (LV2_URID) mappedUris.size();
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
    descriptor->connect_port (handle, eventsInPort, eventsIn.data());
    descriptor->connect_port (handle, eventsOutPort, eventsOut.data());
    descriptor->connect_port (handle, latencyPort, &latency);
    descriptor->connect_port (handle, freeWheelingPort, &freeWheeling);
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
    // An empty input sequence, and the output sequence's capacity, as a host
    // sets them before every run.
    auto* in = reinterpret_cast<LV2_Atom_Sequence*> (eventsIn.data());
    in->atom = { (uint32_t) sizeof (LV2_Atom_Sequence_Body), sequenceType };
    in->body = { 0, 0 };
    auto* out = reinterpret_cast<LV2_Atom*> (eventsOut.data());
    *out = { (uint32_t) (eventBufferWords * sizeof (uint64_t) - sizeof (LV2_Atom)), chunkType };

    std::copy_n (left, frames, inputLeft.data());
    std::copy_n (right, frames, inputRight.data());
    descriptor->run (handle, frames);
    std::copy_n (outputLeft.data(), frames, outLeft);
    std::copy_n (outputRight.data(), frames, outRight);
}
