#pragma once

namespace literal
{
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

    // Derived from the sliders.
    double preDelaySamples = 0.0;     // P
    double highPassCoefficient = 0.0; // h
    double lowPassCoefficient = 0.0;  // l
    double widthFactor = 1.0;         // W
    double widthCrossfeed = 0.0;      // S

    double lineLength = 0.0; // ceil(0.1 sr)
    float* lineLeft = nullptr;
    float* lineRight = nullptr;
    double writeLeft = 0.0, writeRight = 0.0;

    double highPassLeft = 0.0, highPassRight = 0.0; // low-pass states subtracted from the input
    double lowPassLeft = 0.0, lowPassRight = 0.0;

    static double preDelaySamplesFor (double preDelayMs, double sampleRate, double lineLength);
    static double highPassCoefficientFor (double highPassHz, double sampleRate);
    static double lowPassCoefficientFor (double lowPassKHz, double sampleRate);
    static double widthFactorFor (double widthPercent);
    static double widthCrossfeedFor (double widthPercent);

    // Takes two pre-delay lines of ceil(0.1 sr) floats each, clears them and every state.
    void prepare (float* left, float* right, double lineFloats);

    // Before the network: delay outputs oL, oR in, network inputs xL, xR out.
    void processInput (double oL, double oR, double& xL, double& xR);

    // After the network: wet uL, uR in; with the dry oL, oR and the smoothed
    // reverb mix, gives the output samples.
    void processOutput (double uL, double uR, double oL, double oR, double reverbMix, double& outL, double& outR);

private:
    double readPreDelay (const float* line, double writePosition) const;
    void applyWidth (double qL, double qR, double& left, double& right) const;
};
} // namespace literal
