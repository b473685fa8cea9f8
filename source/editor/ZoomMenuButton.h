#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An invisible button over the header's logo: a click opens the zoom menu
// ("Follow the system", then the user's own zooms), with the current choice
// ticked. It paints nothing, so the header looks as it always did.
class ZoomMenuButton final : public juce::Button
{
public:
    ZoomMenuButton();

    void setCurrentZoom (int percent) { currentZoom = percent; }

    // Called with the chosen percentage once the user picks an entry.
    std::function<void (int percent)> onZoomChosen;

    // The menu as it opens now; the item IDs are the percentages.
    juce::PopupMenu createMenu() const;

private:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool, bool) override {}

    int currentZoom;

    JUCE_DECLARE_NON_COPYABLE (ZoomMenuButton)
};
