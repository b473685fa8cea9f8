#pragma once

#include "ClickRenderer.h"

#include <string>
#include <vector>

// One way a control moves while a tone plays, and how it is judged: the
// render with the move against renders that hold, from the start, each
// setting the move passes through (for one step its two ends, for a drag
// points along the way). Whatever the move adds above all of them in a
// frame is what a listener hears as a click or crackle.
struct ClickCase
{
    struct Move
    {
        double atSeconds;
        std::string parameterId;
        double value;
    };

    std::string name;
    ParameterSettings settings; // before the move, on top of the defaults
    std::vector<Move> moves;
    double measureFromSeconds = 0.0;
    double measureSeconds = 0.0;

    // The settings the moves pass through, at most `points` of them evenly
    // along the way, first and last included: the reference renders.
    std::vector<ParameterSettings> settingsAlongTheWay (int points) const;

    // A single step of one control at a time.
    static ClickCase step (std::string name, ParameterSettings settings, std::string parameterId, double to);

    // A knob dragged from one value to another over `seconds`, a new value
    // every block.
    static ClickCase drag (std::string name, ParameterSettings settings, std::string parameterId, double from, double to,
                           double seconds, int blockSize, double sampleRate);

    // The host's bypass switched on, then off again after a while.
    static ClickCase bypassOnAndOff (std::string name, ParameterSettings settings, double offAfterSeconds);

    // The cases every change must pass: the controls that used to click, a
    // drag of delay time and of size, and the bypass.
    static std::vector<ClickCase> table (int blockSize, double sampleRate);

    static constexpr double changeAtSeconds = 1.5;
    static constexpr double afterStepSeconds = 0.3;
};
