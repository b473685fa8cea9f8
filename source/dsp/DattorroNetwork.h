#pragma once

#include "Crossfade.h"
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

    // The same as prepare() for a region that is already all zeros (the
    // engine cleared it while the network was not in use).
    void startFromSilence (float* region, double sampleRate);

    // A change while the plate sounds crossfades the tank's reads from the old
    // reaches to the new ones, and glides its decay and damping, over
    // fadeSeconds.
    void updateCoefficients (double reverbSize, double reverbDecay, double reverbDampen,
                             Transition transition = Transition::immediate);
    static constexpr double fadeSeconds = 0.05;

    // The frame's high-passed signal in, the clipped wet signal out.
    void process (StereoChunk& signal, int numSamples);

    // Buffer length in floats; the base delay is one less.
    static int lineLength (Line line) { return dattorroLineLengths[line]; }

    double sizeScale() const { return size; }
    double decayGain() const { return shape.current().decay; }
    double dampingAmount() const { return shape.current().damping; }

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

    // How far behind their write positions the lines read at one size.
    struct Reaches
    {
        // (length - 1) s, for the modulated lines
        double modulated[numLines] {};
        // Modulo the length: the base delay for the input all-passes,
        // floor((length - 1) s) for the tank's all-passes and delays.
        int readDelay[numLines] {};
        bool operator== (const Reaches& other) const;
    };

    // What size, decay and dampen set for the tank.
    struct Shape
    {
        Reaches reaches;
        double decay = 0.0, damping = 0.0;
        bool operator== (const Shape& other) const;
    };

    // The two sets of reaches a sample reads with, and the new one's weight.
    struct Reads
    {
        const Reaches& now;
        const Reaches& old;
        double weight;
        bool crossfading;
    };

    template <bool crossfading>
    void run (StereoChunk& signal, int numSamples);
    static double allPass (DelayLine& line, double input, int readDelay, double coefficient);
    // The tank's reads: compiled without the blend for the steady state,
    // which then costs what a plate without crossfades costs.
    template <bool crossfading>
    static double allPass (DelayLine& line, double input, Line which, const Reads& reads, double coefficient);
    template <bool crossfading>
    static double readBack (const DelayLine& line, Line which, const Reads& reads);
    template <bool crossfading>
    static double modulatedRead (const DelayLine& line, Line which, double modulation, const Reads& reads);
    static double limitTankStore (double value);
    template <bool crossfading>
    void runTankHalf (TankHalf& half, double modulation, const Reads& reads, double damping, double& y, double& z);

    DelayLine lines[numLines];
    TankHalf leftHalf { leftModulated, leftAllPass, leftDelay };
    TankHalf rightHalf { rightModulated, rightAllPass, rightDelay };
    double lfoIncrement = 0.0;
    double size = 0.0;
    CrossfadedSetting<Shape> shape;
};
