#pragma once

#include <juce_core/juce_core.h>

// The LV2 bundle's description, written by the build from the parameter
// table, the port layout (Lv2Ports) and the factory presets, so that each
// fact has one home: manifest.ttl (what hosts read first: the plug-in, its
// editor and the presets), the plug-in's own file (its ports, features and
// the state properties it stores) and presets.ttl (each factory preset's
// port values and state).
class Lv2Turtle
{
public:
    // `binaryFileName` is the module's file name inside the bundle.
    explicit Lv2Turtle (juce::String binaryFileName);

    juce::String manifest() const;
    juce::String plugin() const;
    juce::String presets() const;

    static constexpr const char* manifestFileName = "manifest.ttl";
    static constexpr const char* pluginFileName = "dsp.ttl";
    static constexpr const char* presetsFileName = "presets.ttl";

    // The LV2 unit of a parameter label ("%", " ms", " Hz", " kHz"): empty
    // for none (""), and for any label this does not know (the writer then
    // refuses to write the bundle).
    static juce::String unitFor (const juce::String& label);

private:
    juce::String binary;
};
