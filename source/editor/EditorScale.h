#pragma once

#include <optional>

// The scale the editor draws at: the host's, when the host passed one (the
// VST 3 content scale, CLAP's set_scale, LV2's ui:scaleFactor), otherwise
// the desktop's; the two are never multiplied, since a host that passes a
// scale has already taken the desktop's into account (or chosen another on
// purpose). The user's own zoom multiplies whichever counts.
class EditorScale
{
public:
    void setHostScale (double scale);
    void setDesktopScale (double scale) { desktopScale = scale; }
    void setZoom (int percent) { zoomPercent = percent; }

    bool hasHostScale() const noexcept { return hostScale.has_value(); }
    int getZoom() const noexcept { return zoomPercent; }

    // The scale of the host or the desktop, before the user's zoom.
    double systemScale() const noexcept { return hostScale.value_or (desktopScale); }
    double get() const noexcept { return systemScale() * zoomPercent / 100.0; }

private:
    std::optional<double> hostScale;
    double desktopScale = 1.0;
    int zoomPercent = 100;
};
