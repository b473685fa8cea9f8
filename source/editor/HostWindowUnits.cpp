#include "HostWindowUnits.h"

#include <cmath>

namespace
{
// Toolkits scale in whole or quarter steps (GTK 3 by whole ones, Qt 5 rounds
// to whole ones, Qt 6 and a scale set by hand may be fractional); a window
// between two sizes, half-way through the host's resize, matches none.
constexpr double factorStep = 0.25;
constexpr double largestFactor = 4.0;
constexpr double tolerance = 0.02;
} // namespace

juce::Point<int> HostWindowUnits::toHost (juce::Point<int> physical) const
{
    return { juce::roundToInt (physical.x / factor), juce::roundToInt (physical.y / factor) };
}

bool HostWindowUnits::learn (juce::Point<int> named, juce::Point<int> hostWindow)
{
    if (named.x <= 0 || named.y <= 0)
        return false;

    const auto across = (double) hostWindow.x / named.x;
    const auto down = (double) hostWindow.y / named.y;
    const auto seen = (across + down) / 2.0;
    const auto stepped = std::round (seen / factorStep) * factorStep;
    if (std::abs (across - down) > tolerance || std::abs (seen - stepped) > tolerance || stepped < 1.0 || stepped > largestFactor)
        return false;

    if (juce::approximatelyEqual (stepped, factor))
        return false;
    factor = stepped;
    return true;
}
