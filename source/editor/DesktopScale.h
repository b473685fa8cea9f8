#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The scale at which the desktop asks windows to draw, for a host that
// passes none of its own. A desktop publishes it in up to three places, read
// in this order:
//   - its settings manager (XSETTINGS): Gdk/WindowScalingFactor, a whole
//     window scale, and Xft/DPI, the font resolution in 1024ths of a dot per
//     inch. GNOME writes both for one scale (a window scale of 2 with 192
//     dpi), so they are never multiplied: the larger of the two counts;
//   - the Xft.dpi resource (xrdb), which KDE writes alone (144 at 150 %).
// 96 dpi is a scale of 1. Fractional scales are kept in quarter steps, so
// that 1.25 and 1.5 stay exact while a monitor's odd resolution (100 dpi,
// say) does not give the editor an odd size; below 1 the editor keeps its
// own size. Message thread only.
class DesktopScale
{
public:
    struct Settings
    {
        std::optional<int> windowScalingFactor; // Gdk/WindowScalingFactor
        std::optional<int> xftDpi;              // Xft/DPI, 1024ths of a dpi
        std::optional<double> resourceDpi;      // the Xft.dpi resource
    };

    static double fromSettings (const Settings&);

    // The Xft.dpi value in a text of X resources, when one is there.
    static std::optional<double> dpiResource (const juce::String& resources);

    // What the desktop holds now.
    static Settings current();

    // The settings manager's names that change the scale.
    static juce::StringArray settingNames();

    static constexpr double unscaledDpi = 96.0;
    static constexpr double largestScale = 4.0;
};
