#pragma once

namespace literal
{
// Stereo ping-pong delay: each channel's line takes its own input plus the
// other channel's band-limited echo; the two read points are swept slowly in
// opposite directions.
class PingPongDelay
{
public:
    static constexpr double rateHz = 0.5;
    static constexpr double depthMs = 0.8;
    static constexpr double outputGain = 1.0;
    static constexpr double feedbackHighPassHz = 300.0;
    static constexpr double feedbackLowPassHz = 6000.0;

    // Derived from the delay time slider.
    double delaySamples = 0.0;

    // Constants of the prepared rate.
    double sampleRate = 44100.0;
    double lineLength = 0.0;
    double highPassCoefficient = 0.0;
    double lowPassCoefficient = 0.0;

    float* lineLeft = nullptr;
    float* lineRight = nullptr;
    double writeLeft = 0.0, writeRight = 0.0;

    double phase = 0.0;
    double highPassLeft = 0.0, highPassRight = 0.0; // 300 Hz low-pass states subtracted from the taps
    double echoLeft = 0.0, echoRight = 0.0;         // 6 kHz low-pass states: the echoes

    // D = min(ceil(delayTime 0.001 sr), line length - 1). Times shorter than the
    // sweep depth (outside the parameter's range) are held at the depth so that
    // the read point never overtakes the write point.
    static double delaySamplesFor (double delayTimeMs, double sampleRate, double lineLength);

    // Takes two lines of ceil(sr) floats each, clears them and every state.
    void prepare (float* left, float* right, double lineFloats, double rate);

    // feedback and mix are this sample's smoothed values.
    void process (double cL, double cR, double feedback, double mix, double& oL, double& oR);

private:
    double bringIntoLine (double readPosition) const;
    double readInterpolated (const float* line, double readPosition) const;
};
} // namespace literal
