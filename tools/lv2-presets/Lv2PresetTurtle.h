#pragma once

#include <juce_core/juce_core.h>

// The Turtle that makes the factory presets LV2 presets. Each preset's state
// is the property under which the framework's LV2 wrapper keeps the plug-in's
// state (the state blob in the framework's base-64 form), so a host that
// loads one hands the processor exactly what the other formats load.
class Lv2PresetTurtle
{
public:
    explicit Lv2PresetTurtle (juce::String pluginUri);

    // presets.ttl: one pset:Preset per factory preset, with its state.
    juce::String presetDescriptions() const;

    // The lines that manifest.ttl needs so that hosts find the presets
    // without loading the plug-in's own description.
    juce::String manifestEntries() const;

    juce::String presetUri (const juce::String& displayName) const;

    static constexpr const char* presetsFileName = "presets.ttl";

private:
    static juce::MemoryBlock stateBlobOf (const void* presetFile, int size);

    juce::String pluginUri;
};
