#pragma once

#include "Crossfade.h"
#include "StereoChunk.h"
#include "StereoValue.h"

// The shared frame around whichever reverb network is selected: pre-delay and
// high-pass before it; low-pass, stereo width and the wet/dry mix after it.
// Its states carry on unbroken when the reverb type changes.
class ReverbFrame
{
public:
    static constexpr double baseRate = 44100.0;
    // A coefficient of 2 or more no longer gives a decaying one-pole low-pass.
    static constexpr double unstableLowPassCoefficient = 2.0;
    static constexpr double openLowPassCoefficient = 1.0;

    static double preDelaySamplesFor (double preDelayMs, double sampleRate, double lineLength);
    static double highPassCoefficientFor (double highPassHz, double sampleRate);
    static double lowPassCoefficientFor (double lowPassKHz, double sampleRate);
    static double widthFactorFor (double widthPercent);
    static double widthCrossfeedFor (double widthPercent);

    // Takes two pre-delay lines of ceil(0.1 sr) floats each, clears them and every state.
    void prepare (float* left, float* right, double lineFloats, double rate);
    // The same for lines that are already all zeros.
    void startFromSilence (float* left, float* right, double lineFloats, double rate);

    // preDelay in ms, highPass in Hz, lowPass in kHz, width in percent. While
    // sound plays, a new pre-delay crossfades from the old read point to the
    // new one and the filters' coefficients glide, each over fadeSeconds.
    void setParameters (double preDelayMs, double highPassHz, double lowPassKHz, double widthPercent,
                        Transition transition = Transition::immediate);
    static constexpr double fadeSeconds = 0.05;

    // Before the network: the delay outputs in, the network's inputs out.
    void processInput (const StereoChunk& dry, StereoChunk& wet, int numSamples);

    // After the network: its wet signal in, mixed with the dry delay outputs
    // by the smoothed reverb mix of each sample, the output samples out.
    void processOutput (StereoChunk& wet, const StereoChunk& dry, const double* reverbMix, int numSamples);

    // The settings settled at (during a fade, the ones faded in).
    double preDelaySamples() const { return preDelay.current(); }
    double highPassCoefficient() const { return highPass.current(); }
    double lowPassCoefficient() const { return lowPass.current(); }
    double widthFactor() const { return width; }
    double widthCrossfeed() const { return crossfeed; }
    double lineLength() const { return length; }

private:
    template <bool crossfading>
    void runInput (const StereoChunk& dry, StereoChunk& wet, int numSamples);
    template <bool crossfading>
    void runOutput (StereoChunk& wet, const StereoChunk& dry, const double* reverbMix, int numSamples);

    CrossfadedSetting<double> preDelay; // P
    CrossfadedSetting<double> highPass; // h
    CrossfadedSetting<double> lowPass;  // l
    double width = 1.0;     // W
    double crossfeed = 0.0; // S

    double sampleRate = 44100.0;
    double length = 0.0; // ceil(0.1 sr)
    // Both pre-delay lines are written at one write position.
    float* lineLeft = nullptr;
    float* lineRight = nullptr;
    double writePosition = 0.0;

    // Both channels' filter states side by side.
    StereoValue removedLow {}; // the low-pass states the high-pass subtracts
    StereoValue lowPassState {};
};
