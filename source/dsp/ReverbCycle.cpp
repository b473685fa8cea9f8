#include "ReverbCycle.h"

#include "EngineMath.h"

#include <cmath>

namespace
{
constexpr double baseNetworkRate = 44100.0;
constexpr double maxCycleLength = 4.0;
} // namespace

double ReverbCycle::lengthForRate (double sampleRate)
{
    const double steps = std::floor (sampleRate / baseNetworkRate);
    if (! (steps >= 1.0))
        return 1.0;
    return steps > maxCycleLength ? maxCycleLength : steps;
}

void ReverbCycle::restart (double sampleRate)
{
    cycleLength = lengthForRate (sampleRate);
    count = 0.0;
}

void ReverbCycle::clampCounter()
{
    if (count > cycleLength - 1.0)
        count = cycleLength - 1.0;
}

bool ReverbCycle::advance()
{
    count = count + 1.0;
    if (! EngineMath::equal (count, cycleLength))
        return false;
    count = 0.0;
    return true;
}

void writeUpsampleRamp (float* s, double n, double v)
{
    if (EngineMath::equal (n, 4.0))
    {
        const double p = s[4];
        s[0] = (float) p;
        s[2] = (float) ((p + v) / 2.0);
        s[1] = (float) ((p + (double) s[2]) / 2.0);
        s[3] = (float) (((double) s[2] + v) / 2.0);
        s[4] = (float) v;
    }
    else if (EngineMath::equal (n, 3.0))
    {
        const double p = s[3];
        s[0] = (float) p;
        s[1] = (float) ((2.0 * p + v) / 3.0);
        s[2] = (float) ((p + 2.0 * v) / 3.0);
        s[3] = (float) v;
    }
    else if (EngineMath::equal (n, 2.0))
    {
        const double p = s[2];
        s[0] = (float) p;
        s[1] = (float) ((p + v) / 2.0);
        s[2] = (float) v;
    }
    else if (EngineMath::equal (n, 1.0))
    {
        s[0] = (float) v;
    }
}
