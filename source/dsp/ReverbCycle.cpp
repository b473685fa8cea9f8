/*
 * Picks how many host samples make one network step from the rate, then counts samples so callers
 * know when a step falls due.
 */
#include "ReverbCycle.h"

#include "EngineMath.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr double baseNetworkRate = 44100.0;
constexpr double maxCycleLength = 4.0;
} // namespace

double ReverbCycle::lengthForRate (double sampleRate)
{
    const double steps = std::floor (sampleRate / baseNetworkRate);
    // Rates below 44100 Hz, zero or NaN fail this test and step every sample.
    if (! (steps >= 1.0))
        return 1.0;
    return steps > maxCycleLength ? maxCycleLength : steps;
}

void ReverbCycle::restart (double sampleRate)
{
    cycleLength = lengthForRate (sampleRate);
    ramp = rampLengthFor (cycleLength);
    count = 0.0;
}

int ReverbCycle::rampLengthFor (double cycleLength)
{
    for (int n : { 4, 3, 2, 1 })
        if (EngineMath::equal (cycleLength, (double) n))
            return n;
    return 0;
}

void ReverbCycle::clampCounter()
{
    // Keeps advance's equality test reachable; a count beyond length minus 1 would never equal the
    // length.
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
