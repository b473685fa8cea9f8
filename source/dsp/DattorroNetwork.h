#pragma once

#include "StereoChunk.h"

// Buffer lengths of the Dattorro lines, in the order of DattorroNetwork::Line.
inline constexpr int dattorroLineLengths[] = { 210, 159, 562, 410, 4500, 1800, 3500, 4200, 1650, 3200 };

// Reverb type 2: a modulated plate with four input all-passes and a
// two-half figure-of-eight tank.
class DattorroNetwork
{
public:
    enum Line { inputAllPass1, inputAllPass2, inputAllPass3, inputAllPass4,
                leftModulated, leftAllPass, leftDelay,
                rightModulated, rightAllPass, rightDelay, numLines };

    static constexpr int regionLength = [] {
        int floats = 0;
        for (int length : dattorroLineLengths)
            floats += length;
        return floats;
    }();

    // Largest magnitude the tank may store; see limitTankStore().
    static constexpr double tankLimit = 1.0e6;

    void prepare (float* region, double sampleRate);
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen);

    // The frame's high-passed signal in, the clipped wet signal out.
    void process (StereoChunk& signal, int numSamples);

    // Buffer length in floats; the base delay is one less.
    static int lineLength (Line line) { return dattorroLineLengths[line]; }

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
        int length = 0;
        int position = 0; // 0 .. length - 1

        // The sample `delay` (0 <= delay < length) samples behind the write position.
        double readBack (int delay) const
        {
            const int index = position - delay;
            return buffer[index < 0 ? index + length : index];
        }
        // The sample at a whole index, taken modulo the length.
        double readAt (long index) const;
        void write (double value) { buffer[position] = (float) value; }
        void advance() { position = position + 1 == length ? 0 : position + 1; }
    };

    // One half of the tank: its LFO phase, damping state and lines.
    struct TankHalf
    {
        Line modulated, allPass, delay;
        double phase = 0.0;
        double low = 0.0;
    };

    static double allPass (DelayLine& line, double input, int readDelay, double coefficient);
    static double limitTankStore (double value);
    void runTankHalf (TankHalf& half, double modulation, double& y, double& z);

    DelayLine lines[numLines];
    TankHalf leftHalf { leftModulated, leftAllPass, leftDelay };
    TankHalf rightHalf { rightModulated, rightAllPass, rightDelay };
    double lfoIncrement = 0.0;
    double size = 0.0, decay = 0.0, damping = 0.0;

    // Read reaches for the current size.
    double modulatedReach[numLines] {}; // (length - 1) s, for the modulated lines
    // How far behind its write position every other line reads, modulo its
    // length: the base delay for the input all-passes, floor((length - 1) s)
    // for the tank's all-passes and delays.
    int readDelay[numLines] {};
};
