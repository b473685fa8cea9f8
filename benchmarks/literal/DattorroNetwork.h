#pragma once

#include <cmath>

namespace literal
{
// Reverb type 2: a modulated plate with four input all-passes and a
// two-half figure-of-eight tank.
class DattorroNetwork
{
public:
    enum Line { inputAllPass1, inputAllPass2, inputAllPass3, inputAllPass4,
                leftModulated, leftAllPass, leftDelay,
                rightModulated, rightAllPass, rightDelay, numLines };

    static constexpr int regionLength = 20191;

    // Largest magnitude the tank may store; see limitTankStore().
    static constexpr double tankLimit = 1.0e6;

    void prepare (float* region, double sampleRate);
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);
    void process (double xL, double xR, double& uL, double& uR);

    // Buffer length in floats; the base delay is one less.
    static int lineLength (Line line);

    double sizeScale() const { return size; }
    double decayGain() const { return decay; }
    double dampingAmount() const { return damping; }

    // Read delays of the tank lines for the current size (the modulated lines
    // at zero modulation).
    double tankReadDelay (Line line) const;

    // Soft knee above +-1, then the hard limit at +-2.
    static double kneeAndClamp (double o);

private:
    struct DelayLine
    {
        float* buffer = nullptr;
        double length = 0.0;
        double position = 0.0;

        double readBack (double delay) const;
        double readAt (double index) const;
        void write (double value) { buffer[(int) position] = (float) value; }
        void advance() { position = std::fmod (position + 1.0, length); }
    };

    static double allPass (DelayLine& line, double input, double readDelay, double coefficient);
    static double limitTankStore (double value);
    double lfo (double& phase, double increment) const;
    double modulatedRead (const DelayLine& line, double modulation) const;
    double dampen (double input, double& state) const;
    void runTankHalf (Line modulated, Line allPassLine, Line delayLine, double& phase, double increment,
                      double& low, double& y, double& z);

    DelayLine lines[numLines];
    double lowLeft = 0.0, lowRight = 0.0;
    double phaseLeft = 0.0, phaseRight = 0.0;
    double lfoIncrement = 0.0;
    double size = 0.0, decay = 0.0, damping = 0.0;
};
} // namespace literal
