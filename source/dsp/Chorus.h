#pragma once

#include "Crossfade.h"
#include "SineLfo.h"
#include "StereoChunk.h"
#include "StereoValue.h"

// Two-voice stereo chorus: each channel feeds two short lines whose read
// points sweep in opposite phase. The lines hold a pre-emphasised signal that
// is de-emphasised on the way out; a tilt then leans the wet signal towards
// its low or high end before the wet/dry mix.
class Chorus
{
public:
    static constexpr double rateHz = 0.35;
    static constexpr double centreDelayMs = 7.5;
    static constexpr double depthMs = 2.0;
    static constexpr double emphasisHz = 2000.0;
    static constexpr double tiltLowHz = 400.0;
    static constexpr double tiltHighHz = 3000.0;

    // Takes four lines of ceil(0.012 sr) floats each (voice A left and right,
    // voice B left and right), clears them and every state.
    void prepare (float* aLeft, float* aRight, float* bLeft, float* bRight, double lineFloats, double rate);
    // The same for lines that are already all zeros.
    void startFromSilence (float* aLeft, float* aRight, float* bLeft, float* bRight, double lineFloats, double rate);

    // chorusLevel and chorusEQ in percent. While sound plays, the level and
    // the tilt glide to new values over fadeSeconds.
    void setParameters (double chorusLevel, double chorusEQ, Transition transition = Transition::immediate);
    static constexpr double fadeSeconds = 0.05;

    // The conditioned signals in, the chorus outputs out.
    void process (StereoChunk& signal, int numSamples);

    // A voice's delay in samples for its oscillator's sine value.
    static double voiceDelay (double sine, double sampleRate)
    {
        return (sine * depthMs + centreDelayMs) * EngineMath::secondsPerMillisecond * sampleRate;
    }

    double wetShare() const { return mix.current(); }
    double tiltPosition() const { return eqPosition.current(); }
    double lineLength() const { return length; }

private:
    template <bool gliding>
    void run (StereoChunk& signal, const double* delayA, const double* delayB, int numSamples);

    CrossfadedSetting<double> mix;        // 0..1
    CrossfadedSetting<double> eqPosition; // 0 = LO, 1 = HI

    double sampleRate = 44100.0;
    double length = 0.0;
    double emphasisCoefficient = 0.0;
    double tiltLowCoefficient = 0.0;
    double tiltHighCoefficient = 0.0;

    // The two voices' lines per channel hold the same samples, written at one
    // write position; the voices differ only in how far back they read.
    float* lineALeft = nullptr;
    float* lineARight = nullptr;
    float* lineBLeft = nullptr;
    float* lineBRight = nullptr;
    double writePosition = 0.0;

    // Both channels' filter states side by side.
    SineLfo lfo;
    StereoValue emphasis {};
    StereoValue deEmphasis {};
    StereoValue tiltLow {};
    StereoValue tiltHigh {};
};
