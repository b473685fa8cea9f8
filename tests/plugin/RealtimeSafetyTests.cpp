// processBlock runs on the host's audio thread: it must not allocate, whatever
// the reverb type and however many parameters changed since the last block.

#include "AllocationCounting.h"
#include "LumaireVerbProcessor.h"

#include <gtest/gtest.h>

TEST (RealtimeSafety, ProcessBlockNeverAllocates)
{
    LumaireVerbProcessor processor;
    processor.prepareToPlay (96000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < 30; ++block)
    {
        // Every few blocks the host moves all fourteen parameters.
        if (block % 3 == 0)
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (std::fmod (0.37f * (float) (block + parameter->getParameterIndex()), 1.0f));

        for (int i = 0; i < 256; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.5f * std::sin (0.01f * (float) (block * 256 + i + 17 * ch)));

        AllocationCounting::watching = true;
        processor.processBlock (buffer, midi);
        AllocationCounting::watching = false;
    }

    EXPECT_EQ (AllocationCounting::count.load(), 0);
}
