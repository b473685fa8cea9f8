// processBlock runs on the host's audio thread: it must not allocate, whatever
// the reverb type and however many parameters changed since the last block.

#include "LumaireVerbProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<int> allocationsWhileCounting { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations.load())
        ++allocationsWhileCounting;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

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

        countingAllocations = true;
        processor.processBlock (buffer, midi);
        countingAllocations = false;
    }

    EXPECT_EQ (allocationsWhileCounting.load(), 0);
}
