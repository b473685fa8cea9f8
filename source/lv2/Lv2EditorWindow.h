#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The window that an LV2 host embeds (X11, ui:parent): it holds the
// processor's editor, always exactly as large as the editor, and tells its
// owner the size the host's window should take whenever the editor changes
// its own size (the preset column, for instance). Message thread only.
class Lv2EditorWindow final : public juce::Component
{
public:
    Lv2EditorWindow (juce::AudioProcessor& processor, std::function<void (juce::Rectangle<int>)> onSizeChanged);
    ~Lv2EditorWindow() override;

    bool hasEditor() const noexcept { return editor != nullptr; }

    // Shows the window inside the host's; false when it cannot.
    bool embedInto (void* parentWindow);

    // The size the host's window should take, in the host's pixels.
    juce::Rectangle<int> getSizeForHost() const;

private:
    juce::Rectangle<int> getSizeToContainEditor() const;
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void childBoundsChanged (juce::Component*) override;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::function<void (juce::Rectangle<int>)> onSizeChanged;

    JUCE_DECLARE_NON_COPYABLE (Lv2EditorWindow)
};
