/*
 * Turns the desktop's published scale into one editor scale: current() gathers both XSETTINGS
 * values and the Xft.dpi resource (parsed by dpiResource()), and fromSettings() picks one, rounds
 * it to quarter steps and clamps it to 1..largestScale.
 */
#include "DesktopScale.h"

#include "X11Window.h"

#include <cmath>

namespace
{
const char* const windowScalingFactorName = "Gdk/WindowScalingFactor";
const char* const xftDpiName = "Xft/DPI";
constexpr double xsettingsDpiUnit = 1024.0;
constexpr double scaleStep = 0.25;

std::optional<double> positive (std::optional<double> value)
{
    return value.has_value() && *value > 0.0 && std::isfinite (*value) ? value : std::nullopt;
}
} // namespace

double DesktopScale::fromSettings (const Settings& settings)
{
    const auto windowScale = positive (settings.windowScalingFactor);
    const auto xsettingsDpi = positive (settings.xftDpi.has_value() ? std::optional<double> (*settings.xftDpi / xsettingsDpiUnit)
                                                                    : std::nullopt);

    std::optional<double> scale;
    // An absent XSETTINGS value counts as 0, so the larger present one wins: a window scale of 2
    // and 196608 / 1024 = 192 dpi both give 2.
    if (windowScale.has_value() || xsettingsDpi.has_value())
        scale = std::max (windowScale.value_or (0.0), xsettingsDpi.value_or (0.0) / unscaledDpi);
    else if (const auto resourceDpi = positive (settings.resourceDpi))
        scale = *resourceDpi / unscaledDpi;

    if (! scale.has_value())
        return 1.0;

    // For 100 dpi, 100 / 96 ≈ 1.042; divided by 0.25 that is ≈ 4.17, which rounds to 4, giving
    // 1.0.
    const auto stepped = std::round (*scale / scaleStep) * scaleStep;
    return juce::jlimit (1.0, largestScale, stepped);
}

std::optional<double> DesktopScale::dpiResource (const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines (resources))
    {
        const auto name = line.upToFirstOccurrenceOf (":", false, false).trim();
        if (name == "Xft.dpi" && line.containsChar (':'))
        {
            const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
            // A signed or malformed value is skipped, and the search goes on through later lines.
            if (value.containsOnly ("0123456789.") && value.isNotEmpty())
                return value.getDoubleValue();
        }
    }
    return {};
}

DesktopScale::Settings DesktopScale::current()
{
    return { X11Window::desktopSetting (windowScalingFactorName),
             X11Window::desktopSetting (xftDpiName),
             dpiResource (X11Window::desktopResources()) };
}

juce::StringArray DesktopScale::settingNames()
{
    return { windowScalingFactorName, xftDpiName };
}
