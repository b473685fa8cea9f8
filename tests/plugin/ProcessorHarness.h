#pragma once

// Drives the real processor the way a host does, for the tests of the
// processor, its presets, its editor and its formats.

#include "LumaireVerbProcessor.h"
#include "ParameterTable.h"

#include <map>
#include <string>
#include <vector>

namespace harness
{
// Sets a parameter to a value in its own units, as a host's automation does.
inline void setParameter (juce::AudioProcessorValueTreeState& tree, const char* id, float value)
{
    auto* parameter = tree.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline void setParameter (LumaireVerbProcessor& processor, const char* id, float value)
{
    setParameter (processor.parameters, id, value);
}

// Every parameter's value in its own units, by parameter ID: the settings as
// one thing to compare.
using ParameterValues = std::map<std::string, double>;

// As `valueOf (id)` reads each one, from wherever it reads them.
template <typename ValueOf>
ParameterValues valuesOf (ValueOf&& valueOf)
{
    ParameterValues values;
    for (const auto& entry : parameterTable)
        values[entry.id] = (double) valueOf (entry.id);
    return values;
}

inline ParameterValues parameterValues (const juce::AudioProcessorValueTreeState& tree)
{
    return valuesOf ([&tree] (const char* id) { return tree.getRawParameterValue (id)->load(); });
}

inline ParameterValues parameterValues (const LumaireVerbProcessor& processor)
{
    return parameterValues (processor.parameters);
}

// Runs `blocks` stereo blocks through the processor (bypassed, as a host's
// bypass runs it, or not), sample n of channel ch (n counted from the first
// block) being input (n, ch), and returns the output block by block, the
// left channel's samples before the right's.
template <typename Input>
std::vector<float> renderBlocks (LumaireVerbProcessor& processor, int blocks, int blockSize, Input input, bool bypassed = false)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int block = 0; block < blocks; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, input (block * blockSize + i, ch));
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
    }
    return out;
}
} // namespace harness
