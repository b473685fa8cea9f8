#pragma once

#include "EngineMath.h"

// The phase, in radians, of the slow sine oscillators that sweep the chorus
// and delay lines: advanced by a fixed step each sample and brought back by
// one turn once it passes a full turn.
class SineLfo
{
public:
    void prepare (double rateHz, double sampleRate)
    {
        step = (2.0 * rateHz * EngineMath::pi) / sampleRate;
        phase = 0.0;
    }

    double advance()
    {
        phase = phase + step;
        if (phase > EngineMath::twoPi)
            phase = phase - EngineMath::twoPi;
        return phase;
    }

private:
    double phase = 0.0;
    double step = 0.0;
};
