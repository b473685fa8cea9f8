#pragma once

#include "Crossfade.h"
#include "SineLfo.h"
#include "StereoChunk.h"
#include "StereoValue.h"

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

    // D = min(ceil(delayTime 0.001 sr), line length - 1). Times shorter than the
    // sweep depth (outside the parameter's range) are held at the depth so that
    // the read point never overtakes the write point.
    static double delaySamplesFor (double delayTimeMs, double sampleRate, double lineLength);

    // Where a tap reads, `delaySamples` behind the write position moved by the
    // sweep, brought into the line (at the longest delay a backward sweep
    // needs two turns).
    static double readPosition (double writePosition, double delaySamples, double sweep, double lineLength);

    // The largest gain of one pass through the echoes' filters (the 300 Hz
    // high-pass and the 6 kHz low-pass), over all frequencies.
    static double loudestPassGain (double sampleRate);

    // The feedback the echoes may take at most at this rate: unlimited (the
    // delay feedback range ends at topFeedback) wherever the 6 kHz low-pass
    // lies below the Nyquist frequency, and below it what keeps the loudest
    // pass round the loop at the top feedback's gain.
    static double feedbackLimitFor (double sampleRate);
    static constexpr double topFeedback = 0.95;

    // Takes two lines of ceil(sr) floats each, clears them and every state.
    void prepare (float* left, float* right, double lineFloats, double rate);
    // The same for lines that are already all zeros.
    void startFromSilence (float* left, float* right, double lineFloats, double rate);

    // A new time while echoes sound crossfades from the old read point to the
    // new one (the pitch stays), over fadeSeconds.
    void setDelayTime (double delayTimeMs, Transition transition = Transition::immediate);
    static constexpr double fadeSeconds = 0.05;

    // The chorus outputs in, the delay outputs out; feedback and mix hold the
    // smoothed values for each sample of the chunk.
    void process (StereoChunk& signal, const double* feedback, const double* mix, int numSamples);

    // The delay the echoes settle at (during a fade, the one faded in).
    double delaySamples() const { return delay.current(); }
    double lineLength() const { return length; }

private:
    template <bool crossfading>
    void run (StereoChunk& signal, const double* sweep, const double* feedback, const double* mix, int numSamples);

    CrossfadedSetting<double> delay; // D

    double sampleRate = 44100.0;
    double length = 0.0;
    double highPassCoefficient = 0.0; // of the 300 Hz low-pass whose output is taken from the tap
    double lowPassCoefficient = 0.0;  // of the 6 kHz low-pass
    double feedbackLimit = 0.0;

    // Both lines are written at one write position.
    float* lineLeft = nullptr;
    float* lineRight = nullptr;
    double writePosition = 0.0;

    // Both channels' filter states side by side.
    SineLfo lfo;
    StereoValue tapLow {}; // the taps below 300 Hz, which the echoes leave out
    StereoValue echo {};   // the taps between 300 Hz and 6 kHz
};
