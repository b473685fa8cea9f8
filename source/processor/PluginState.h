#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's whole state is its parameter values. This class moves them
// between the parameter tree and the forms they take outside the program:
// the binary state blob exchanged with hosts and the XML document that preset
// files hold.
class PluginState
{
public:
    static constexpr const char* treeType = "Parameters";

    // Replaces the block's contents with the state blob of the current values.
    static void save (juce::AudioProcessorValueTreeState& parameters, juce::MemoryBlock& destData);

    // Restores the values from a state blob; anything malformed is ignored
    // (false: nothing changed).
    static bool restore (juce::AudioProcessorValueTreeState& parameters, const void* data, int sizeInBytes);

    // The state blob that holds a state document.
    static juce::MemoryBlock blobOf (const juce::XmlElement& document);

    // Applies a state document; returns false and changes nothing when the
    // document is not a parameter state.
    static bool applyXml (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document);

    // Whether applyXml would apply the document.
    static bool canApply (const juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document);

    // The state document of the current values, as a user preset file holds it.
    static std::unique_ptr<juce::XmlElement> createDocument (juce::AudioProcessorValueTreeState& parameters);

private:
    static bool hasUsableValues (const juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document);
};
