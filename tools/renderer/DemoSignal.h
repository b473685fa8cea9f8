#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A short stereo test signal that shows off a reverb: a few plucked notes, a
// drum hit, then silence for the tail. Always the same samples for a rate.
class DemoSignal
{
public:
    static constexpr double lengthSeconds = 7.0;

    static juce::AudioBuffer<float> create (double sampleRate);

private:
    static void addPluck (juce::AudioBuffer<float>& buffer, double sampleRate, double startSeconds,
                          double frequency, float pan);
    static void addDrumHit (juce::AudioBuffer<float>& buffer, double sampleRate, double startSeconds);
};
