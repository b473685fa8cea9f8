/*
 * Builds the demo by adding sounds into a cleared stereo buffer: five plucked notes at fixed
 * times, pitches and pans, made by additive synthesis, then one drum hit whose pitch falls and
 * which carries a burst of seeded noise. Every sound goes in through an equal-power pan. A sound
 * that would run past the end is cut at the buffer's length, and the frames after the drum hit
 * stay zero for the reverb tail.
 */
#include "DemoSignal.h"

#include "LcgNoise.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr double twoPi = 6.283185307179586;

// The demo's noise is the same on every machine and every run.
constexpr std::uint32_t noiseSeed = 0x1234567u;

void addPanned (juce::AudioBuffer<float>& buffer, int index, double value, float pan)
{
    // Equal-power pan. At pan -1 the gains are 1 and 0; at pan 0 both are sqrt(0.5) ≈ 0.707. left²
    // + right² is 1 for every pan.
    const float left = std::sqrt (0.5f * (1.0f - pan));
    const float right = std::sqrt (0.5f * (1.0f + pan));
    buffer.addSample (0, index, (float) value * left);
    buffer.addSample (1, index, (float) value * right);
}
} // namespace

juce::AudioBuffer<float> DemoSignal::create (double sampleRate)
{
    // At 44100 Hz this is 308700 frames. ceil keeps a fractional product from coming out one frame
    // short.
    juce::AudioBuffer<float> buffer (2, (int) std::ceil (lengthSeconds * sampleRate));
    buffer.clear();

    const struct { double start, frequency; float pan; } notes[] = {
        { 0.10, 220.00, -0.6f }, { 0.55, 277.18, 0.4f }, { 1.00, 329.63, -0.2f },
        { 1.45, 440.00, 0.6f },  { 2.10, 164.81, 0.0f },
    };
    for (const auto& note : notes)
        addPluck (buffer, sampleRate, note.start, note.frequency, note.pan);

    addDrumHit (buffer, sampleRate, 3.2);
    return buffer;
}

void DemoSignal::addPluck (juce::AudioBuffer<float>& buffer, double sampleRate, double startSeconds,
                           double frequency, float pan)
{
    const int start = (int) (startSeconds * sampleRate);
    // Cut to what is left of the buffer. If a note started past the end, length would be negative
    // and nothing would be written.
    const int length = std::min ((int) (1.2 * sampleRate), buffer.getNumSamples() - start);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            value += std::sin (twoPi * frequency * harmonic * t) * std::exp (-t * (3.0 + 2.5 * harmonic)) / harmonic;
        // A linear fade-in over the first 2 ms (t·500 reaches 1 at t = 0.002 s), so the note does
        // not begin with a click.
        const double attack = std::min (1.0, t * 500.0);
        addPanned (buffer, start + i, 0.35 * attack * value, pan);
    }
}

void DemoSignal::addDrumHit (juce::AudioBuffer<float>& buffer, double sampleRate, double startSeconds)
{
    const int start = (int) (startSeconds * sampleRate);
    const int length = std::min ((int) (0.6 * sampleRate), buffer.getNumSamples() - start);
    // A new generator with the fixed seed on each call, so the snap has the same samples on every
    // run.
    LcgNoise noise (noiseSeed);
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        // The pitch falls from 135 Hz at t = 0 towards 45 Hz, dropping by a factor of e every 1/30
        // s.
        const double frequency = 45.0 + 90.0 * std::exp (-t * 30.0);
        // Phase is summed step by step because the frequency changes. sin(2π·f(t)·t) would warp
        // the sweep.
        phase += twoPi * frequency / sampleRate;
        const double body = std::sin (phase) * std::exp (-t * 9.0);
        const double snap = noise.next() * std::exp (-t * 40.0) * 0.4;
        addPanned (buffer, start + i, 0.7 * (body + snap), 0.0f);
    }
}
