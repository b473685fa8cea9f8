#pragma once

// The decimation shared by the Verbity2 and Bloom networks: at high host rates
// they step once every `length` host samples and ramp their output in between.
class ReverbCycle
{
public:
    explicit ReverbCycle (double length = 1.0) : cycleLength (length), ramp (rampLengthFor (length)) {}

    // floor(sampleRate / 44100) clamped to 1..4
    static double lengthForRate (double sampleRate);

    // A parameter change: the length for the rate, and the cycle starts again.
    void restart (double sampleRate);

    // Keeps the counter below the length (at the start of every block).
    void clampCounter();

    // Counts one host sample; true when a network step is due (counter back to 0).
    bool advance();

    double length() const { return cycleLength; }
    double counter() const { return count; }

    // Which of the up-sampling ramps (4, 3, 2 or 1 slots) the length calls
    // for, tested in that order with the engine's tolerance; 0 for none.
    int rampLength() const { return ramp; }

    // The up-sample slot that a sample between two steps reads.
    int slot() const { return (int) count; }

private:
    static int rampLengthFor (double cycleLength);

    double cycleLength = 1.0; // 1 to 4 host samples per network step
    double count = 0.0;       // host samples since the last network step
    int ramp = rampLengthFor (cycleLength);
};

// Writes a channel's new network output into its up-sample slots so that
// reading slot 0 at the step and slots 1..n-1 afterwards ramps linearly from
// the previous output (kept in slot n) to the new one.
inline void writeUpsampleRamp (float* s, int rampLength, double v)
{
    switch (rampLength)
    {
        case 4:
        {
            const double p = s[4];
            s[0] = (float) p;
            s[2] = (float) ((p + v) / 2.0);
            s[1] = (float) ((p + (double) s[2]) / 2.0);
            s[3] = (float) (((double) s[2] + v) / 2.0);
            s[4] = (float) v;
            break;
        }
        case 3:
        {
            const double p = s[3];
            s[0] = (float) p;
            s[1] = (float) ((2.0 * p + v) / 3.0);
            s[2] = (float) ((p + 2.0 * v) / 3.0);
            s[3] = (float) v;
            break;
        }
        case 2:
        {
            const double p = s[2];
            s[0] = (float) p;
            s[1] = (float) ((p + v) / 2.0);
            s[2] = (float) v;
            break;
        }
        case 1:
            s[0] = (float) v;
            break;
        default:
            break;
    }
}
