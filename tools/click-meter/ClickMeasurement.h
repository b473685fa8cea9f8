#pragma once

#include "ClickCase.h"
#include "ClickRenderer.h"

#include <optional>
#include <string>
#include <vector>

// Renders a click case through a renderer and measures what its moves add
// above 3 kHz: in 10 ms frames over the measured stretch, the energy of the
// render with the moves against the loudest of the reference renders in
// the same frame, and against the render without the moves alone (which
// also counts what the new setting brings by itself, a brighter or longer
// tail). The signal is a 220 Hz sine at -6 dBFS in both channels.
class ClickMeasurement
{
public:
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;
    static constexpr double toneHz = 220.0;
    static constexpr double toneAmplitude = 0.5; // -6 dBFS
    static constexpr double cutoffHz = 3000.0;
    static constexpr double frameSeconds = 0.01;
    static constexpr int pointsAlongADrag = 11;

    struct Result
    {
        double addedDb = 0.0;          // the largest excess over the references, in dB (<= 0: nothing added)
        int worstFrame = 0;            // counted from the start of the measured stretch
        double overUnchangedDb = 0.0;  // the largest excess over the render without the moves
    };

    // No value when the renderer cannot start.
    static std::optional<Result> measure (ClickRenderer& renderer, const ClickCase& clickCase);

private:
    struct Stereo
    {
        std::vector<float> left, right;
    };

    static std::optional<Stereo> render (ClickRenderer& renderer, const ParameterSettings& settings,
                                         const std::vector<ClickCase::Move>& moves, double seconds);
};
