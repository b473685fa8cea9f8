#pragma once

namespace literal
{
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

    // Derived from the sliders: wet share (0..1) and tilt position (0 = LO, 1 = HI).
    double mix = 0.0;
    double eqPosition = 0.0;

    // Constants of the prepared rate.
    double sampleRate = 44100.0;
    double lineLength = 0.0;
    double emphasisCoefficient = 0.0;
    double tiltLowCoefficient = 0.0;
    double tiltHighCoefficient = 0.0;

    // Lines (regions of the engine's sample memory) and their write positions.
    float* lineALeft = nullptr;
    float* lineARight = nullptr;
    float* lineBLeft = nullptr;
    float* lineBRight = nullptr;
    double writeALeft = 0.0, writeARight = 0.0, writeBLeft = 0.0, writeBRight = 0.0;

    double phase = 0.0;
    double emphasisLeft = 0.0, emphasisRight = 0.0;
    double deEmphasisLeft = 0.0, deEmphasisRight = 0.0;
    double tiltLowLeft = 0.0, tiltLowRight = 0.0;
    double tiltHighLeft = 0.0, tiltHighRight = 0.0;

    // The two voices' delays in samples, as used by the latest sample.
    double delayA = 0.0, delayB = 0.0;

    // Takes four lines of ceil(0.012 sr) floats each, clears them and every state.
    void prepare (float* aLeft, float* aRight, float* bLeft, float* bRight, double lineFloats, double rate);

    void process (double xL, double xR, double& cL, double& cR);

private:
    double readInterpolated (const float* line, double writePosition, double delay) const;
    double advance (double writePosition) const;
};
} // namespace literal
