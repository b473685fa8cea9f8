#pragma once

#include <juce_core/juce_core.h>

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One instance of the LV2 module driven through its C entry point, as a plain
// LV2 host drives it: instantiate, connect the ports, activate, run,
// deactivate, save and restore state. The framework's own LV2 hosting makes a
// new instance whenever it prepares, so it never activates an instance a
// second time, and it offers no port values alongside a state; this does.
// The ports are the bundle's: stereo audio in and out, one control port per
// parameter (at its default until set) and "enabled".
class Lv2DirectInstance
{
public:
    Lv2DirectInstance (const juce::File& bundle, double sampleRate, uint32_t maxBlockLength);
    ~Lv2DirectInstance();

    bool isValid() const { return handle != nullptr; }

    // The instance as the host hands it to the editor (instance access), and
    // the module's other exports (its editor's descriptor).
    LV2_Handle getHandle() const { return handle; }
    void* getModuleFunction (const char* name) { return library.getFunction (name); }

    // The host's URID map, which the instance and its editor share.
    LV2_URID map (const char* uri);
    LV2_URID_Map& getUridMap() { return uridMap; }

    void activate();
    void deactivate();

    // Runs one block of at most the maximum block length; each of the two
    // output channels gets frames samples.
    void run (const float* left, const float* right, float* outLeft, float* outRight, uint32_t frames);

    // The control port of a parameter (by ID), as the host holds it.
    void setPort (const std::string& parameterId, float value);
    float getPort (const std::string& parameterId) const;

    // The instance's state interface, with the state as the host keeps it:
    // property URI to value, each value a string (the only type the module
    // stores and the one it reads).
    using State = std::map<std::string, std::string>;
    State saveState();
    LV2_State_Status restoreState (const State& state);

    // The processor's parameter values (real units) in the state it saves.
    std::map<std::string, double> savedParameterValues();

private:
    const char* unmap (LV2_URID urid) const;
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
    std::vector<float> controls;
    LV2_URID stringType = 0;
    float enabled = 1.0f;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (Lv2DirectInstance)
};
