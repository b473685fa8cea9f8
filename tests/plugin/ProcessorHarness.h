#pragma once

// Drives the real processor the way a host does, for the processor tests.

#include "LumaireVerbProcessor.h"

#include <vector>

namespace harness
{
// Sets a parameter to a value in its own units, as a host's automation does.
inline void setParameter (LumaireVerbProcessor& processor, const char* id, float value)
{
    processor.parameters.getParameter (id)->setValueNotifyingHost (
        processor.parameters.getParameterRange (id).convertTo0to1 (value));
}

// Runs `blocks` stereo blocks through the processor, sample n of channel ch
// (n counted from the first block) being input (n, ch), and returns the
// output block by block, the left channel's samples before the right's.
template <typename Input>
std::vector<float> renderBlocks (LumaireVerbProcessor& processor, int blocks, int blockSize, Input input)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int block = 0; block < blocks; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, input (block * blockSize + i, ch));
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
    }
    return out;
}
} // namespace harness
