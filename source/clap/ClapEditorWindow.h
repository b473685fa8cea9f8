#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The window a host embeds (X11): it holds the processor's editor, always
// exactly as large as the editor's scaled bounds, and tells its owner when
// the editor changes its own size (the preset column, for instance) so that
// the host can resize the embedding window. Sizes the host sees are in
// physical pixels. Message thread only.
class ClapEditorWindow final : public juce::Component
{
public:
    ClapEditorWindow (juce::AudioProcessor& processor, std::function<void (int width, int height)> onEditorResized);
    ~ClapEditorWindow() override;

    bool hasEditor() const noexcept { return editor != nullptr; }
    bool embedInto (unsigned long x11Window);
    void setEditorScale (float scale);
    juce::Rectangle<int> getPhysicalSize() const;

private:
    juce::Rectangle<int> getSizeToContainEditor() const;
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void childBoundsChanged (juce::Component*) override;
    void fitToEditor();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::function<void (int, int)> onEditorResized;

    JUCE_DECLARE_NON_COPYABLE (ClapEditorWindow)
};
