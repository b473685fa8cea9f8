#pragma once

#include <juce_core/juce_core.h>

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>
#include <vector>

// One instance of the LV2 module driven through its C entry point, as a plain
// LV2 host drives it: instantiate, connect the ports, activate, run,
// deactivate. The framework's own LV2 hosting makes a new instance whenever it
// prepares, so it never activates an instance a second time; this does.
// The ports are the bundle's: stereo audio in and out, the event ports (an
// empty input sequence), latency, free-wheeling and "enabled".
class Lv2DirectInstance
{
public:
    Lv2DirectInstance (const juce::File& bundle, double sampleRate, uint32_t maxBlockLength);
    ~Lv2DirectInstance();

    bool isValid() const { return handle != nullptr; }

    void activate();
    void deactivate();

    // Runs one block of at most the maximum block length; each of the two
    // output channels gets frames samples.
    void run (const float* left, const float* right, float* outLeft, float* outRight, uint32_t frames);

private:
    LV2_URID map (const char* uri);
    static LV2_URID mapThroughHandle (LV2_URID_Map_Handle self, const char* uri);
    void connectPorts();

    juce::DynamicLibrary library;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;

    std::vector<std::string> mappedUris;
    LV2_URID_Map uridMap { this, mapThroughHandle };
    int32_t maxBlock = 0;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    LV2_Feature boundedBlockFeature { "http://lv2plug.in/ns/ext/buf-size#boundedBlockLength", nullptr };

    std::vector<float> inputLeft, inputRight, outputLeft, outputRight;
    std::vector<uint64_t> eventsIn, eventsOut; // 64-bit words: atoms are 8-byte aligned
    LV2_URID sequenceType = 0, chunkType = 0;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (Lv2DirectInstance)
};
