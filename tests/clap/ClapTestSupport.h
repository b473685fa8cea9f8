#pragma once

// What the CLAP tests share: parameter values placed in a block, a stereo
// signal, and the reference they are compared with, the processor itself
// driven with the block split by hand at the same places.

#include "ClapParameterMap.h"
#include "LumaireVerbProcessor.h"
#include "ProcessorHarness.h"
#include "TestClapHost.h"

#include <algorithm>
#include <random>

struct HostValue
{
    std::uint32_t time;
    const char* parameterId;
    double value;
};

struct StereoSignal
{
    std::vector<float> left, right;

    static StereoSignal noise (size_t frames, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> sample (-0.5f, 0.5f);
        StereoSignal s;
        for (size_t i = 0; i < frames; ++i)
        {
            s.left.push_back (sample (random));
            s.right.push_back (sample (random));
        }
        return s;
    }

    bool operator== (const StereoSignal& other) const
    {
        return std::memcmp (left.data(), other.left.data(), left.size() * sizeof (float)) == 0
               && std::memcmp (right.data(), other.right.data(), right.size() * sizeof (float)) == 0
               && left.size() == other.left.size();
    }
};

inline void fillEvents (TestInputEvents& events, const std::vector<HostValue>& values)
{
    events.clear();
    for (const auto& v : values)
        events.addValue (v.time, ClapParameterMap::idFor (v.parameterId), v.value);
}

// The processor given the block in pieces split where the values fall, each
// value set before the piece it starts.
inline void processByHand (LumaireVerbProcessor& processor, StereoSignal& signal, size_t offset, std::uint32_t frames,
                           const std::vector<HostValue>& values)
{
    juce::MidiBuffer midi;
    std::uint32_t position = 0;
    const auto render = [&] (std::uint32_t to)
    {
        if (to <= position)
            return;
        float* channels[] = { signal.left.data() + offset, signal.right.data() + offset };
        juce::AudioBuffer<float> piece (channels, 2, (int) position, (int) (to - position));
        processor.processBlock (piece, midi);
        position = to;
    };

    for (const auto& v : values)
    {
        render (std::min (std::max (v.time, position), frames));
        harness::setParameter (processor, v.parameterId, (float) v.value);
    }
    render (frames);
}

// One block for a plug-in, in place or from a copy of the input, prepared
// ahead of the call so that the call itself is all that runs.
class BlockCall
{
public:
    BlockCall (StereoSignal& signal, size_t offset, std::uint32_t frames, const TestInputEvents& in, TestOutputEvents& out, bool inPlace)
        : outputs { signal.left.data() + offset, signal.right.data() + offset },
          inLeft (outputs[0], outputs[0] + frames),
          inRight (outputs[1], outputs[1] + frames),
          copies { inLeft.data(), inRight.data() }
    {
        input = { inPlace ? outputs : copies, nullptr, 2, 0, 0 };
        output = { outputs, nullptr, 2, 0, 0 };
        data.steady_time = -1;
        data.frames_count = frames;
        data.audio_inputs = &input;
        data.audio_outputs = &output;
        data.audio_inputs_count = 1;
        data.audio_outputs_count = 1;
        data.in_events = in.get();
        data.out_events = out.get();
    }

    clap::process_status run (const clap::plugin& plugin) const { return plugin.process (&plugin, &data); }

private:
    float* outputs[2];
    std::vector<float> inLeft, inRight;
    float* copies[2];
    clap::audio_buffer input {}, output {};
    clap::process data {};
};

inline clap::process_status processThrough (const clap::plugin& plugin, StereoSignal& signal, size_t offset, std::uint32_t frames,
                                            const TestInputEvents& in, TestOutputEvents& out, bool inPlace)
{
    return BlockCall (signal, offset, frames, in, out, inPlace).run (plugin);
}

template <typename Extension>
const Extension* extensionOf (const clap::plugin& plugin, const char* id)
{
    return static_cast<const Extension*> (plugin.get_extension (&plugin, id));
}

inline std::vector<char> blobOf (LumaireVerbProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto* bytes = static_cast<const char*> (blob.getData());
    return { bytes, bytes + blob.getSize() };
}
