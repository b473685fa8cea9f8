#pragma once

#include "HostWindowUnits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

// The window a host embeds (X11, for CLAP and for LV2): it holds the
// processor's editor, always exactly as large as the editor's scaled bounds,
// and tells its owner when the editor changes its own size (the preset
// column, a zoom, the desktop's scale) so that the host can resize the
// embedding window. Sizes go to the host in the units it counts
// (HostWindowUnits): physical pixels, as the X11 window APIs have them,
// unless the host's toolkit takes them as logical pixels of its own. The
// window's size hints name the same size, since a GTK 3 host reads its
// preferred size from them. Message thread only.
class EmbeddedEditorWindow final : public juce::Component, private juce::AsyncUpdater
{
public:
    // onEditorResized asks the host for a new size and says whether it agreed.
    EmbeddedEditorWindow (juce::AudioProcessor& processor, std::function<bool (int width, int height)> onEditorResized);
    ~EmbeddedEditorWindow() override;

    bool hasEditor() const noexcept { return editor != nullptr; }
    bool embedInto (void* parentWindow);

    // For a host that sizes the window it is handed itself (LV2 hosts):
    // embeds the editor and returns the window to hand the host, or null.
    // Where the host counts in logical pixels of its own, that is a window
    // beside the editor's that stands in for it, sized in the host's units,
    // and the editor's window sits in a frame of its own, so that the
    // host's resizing never cuts the editor; otherwise the editor's window.
    void* embedForHostThatSizesItsWindow (void* parentWindow);
    void setEditorScale (float scale);

    // The editor's size in the host's units.
    juce::Point<int> getHostSize() const;

    // The host has been told the editor's size (it asked for it): the window
    // it makes of it is watched.
    void hostWasToldSize();

    // Names the editor's size to the host through onEditorResized, and
    // watches the host's window when the host takes it.
    void askHostForEditorSize();

    // Called on the host's timer or idle call: whenever the host's window
    // around this one settles on a size after the host was told one, learns
    // what units the host counts in and, when they were taken wrongly, names
    // the size again.
    void followHostWindow();

private:
    juce::Rectangle<int> getSizeToContainEditor() const;
    juce::Rectangle<int> getPhysicalSize() const;
    // Where the host's window is still larger than the editor (it follows a
    // moment after the preset column closes), the editor's own background.
    void paint (juce::Graphics& g) override;
    void childBoundsChanged (juce::Component*) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void fitToEditor();

    struct ToldSize
    {
        juce::Point<int> size;
        juce::uint32 toldAtMs;
        std::optional<juce::Point<int>> seen;
        juce::uint32 seenAtMs = 0;
        bool judged = false;
    };

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::function<bool (int, int)> onEditorResized;
    HostWindowUnits hostUnits;
    std::optional<ToldSize> watchedSize;
    unsigned long sizeStandIn = 0, frame = 0;

    JUCE_DECLARE_NON_COPYABLE (EmbeddedEditorWindow)
};
