#pragma once

#include <limits>

// How long the engine goes on sounding once its input has stopped: the time
// for the response to an impulse to fall 90 dB below its peak and stay
// there, or infinity where a network's loop does not decay. The reverb
// networks' times were measured (lumaire-reverb-sweep --tail-table) at the
// grid points below; between them a setting gets the longest time of the
// grid points around it. That bounds the time wherever it moves in one
// direction between neighbouring grid points: it grows with size and decay,
// while dampen moves it by a few percent only (up for Dattorro, mostly down
// for Verbity2, not at all for Bloom).
class ReverbTail
{
public:
    // The settings a tail depends on, in the slider inputs' units; by default
    // the engine's built-in defaults (LumaireVerbDSP holds them equal).
    struct Settings
    {
        double reverbType = 0.0;
        double reverbSize = 75.0, reverbDecay = 65.0, reverbDampen = 25.0;
        double reverbMix = 50.0;
        double preDelayMs = 0.0;
        double delayTimeMs = 375.0, delayFeedback = 26.0, delayMix = 30.0;
    };

    static constexpr double endless = std::numeric_limits<double>::infinity();

    // Seconds, rounded up to a whole second (at least one), or endless.
    static double seconds (const Settings& settings, double sampleRate);

    // The measurement grids, in percent. Bloom's decay only picks one of its
    // feedback gains, so its grid is one decay for each gain below 1 (a gain
    // of 1 never decays).
    static constexpr double verbity2Sizes[] = { 0, 20, 40, 60, 80, 100 };
    static constexpr double verbity2Decays[] = { 0, 20, 40, 50, 60, 70, 80, 90, 95, 100 };
    static constexpr double verbity2Dampens[] = { 0, 25, 50, 75, 100 };
    static constexpr double bloomSizes[] = { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 };
    static constexpr double bloomDecays[] = { 0, 7, 13, 26, 51 };
    static constexpr double bloomDampens[] = { 0, 25, 50, 75, 100 };
    static constexpr double dattorroSizes[] = { 0, 25, 50, 75, 100 };
    static constexpr double dattorroDecays[] = { 0, 10, 20, 30, 40, 50, 60, 70, 72, 74, 75, 76, 77, 78, 80, 90, 100 };
    static constexpr double dattorroDampens[] = { 0, 25, 50, 75, 100 };

    // Measured steps at 44.1 kHz (Verbity2 and Bloom count network steps,
    // Dattorro host samples); a negative count never fell 90 dB.
    static constexpr int neverFalls = -1;

private:
    static double networkSeconds (const Settings& settings, double sampleRate);
    static double echoSeconds (const Settings& settings, double sampleRate);
};
