#pragma once

#include "EditorScale.h"
#include "HostKeyboardFocus.h"
#include "NativeWindowBackground.h"
#include "SMKnob.h"
#include "SMPalette.h"
#include "SMPresetPanel.h"
#include "SolmereLAF.h"
#include "X11Window.h"
#include "ZoomMenuButton.h"

#include <array>

class LumaireVerbProcessor;

// The plug-in's window: a header with the PRESETS toggle, the CHORUS, DELAY
// and REVERB sections, and the preset column that the toggle shows.
class LumaireVerbEditor : public juce::AudioProcessorEditor
{
public:
    explicit LumaireVerbEditor (LumaireVerbProcessor&);
    ~LumaireVerbEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The host's scale (its wrapper calls this): it replaces the desktop's,
    // and the user's zoom applies on top of it.
    void setScaleFactor (float hostScale) override;

    // The scale the editor draws at now: the host's or the desktop's, times
    // the user's zoom.
    float getDrawingScale() const noexcept { return (float) drawingScale.get(); }

    // Where the header draws a logo of the given pixel size.
    static juce::Rectangle<int> logoBounds (int imageWidth, int imageHeight);

    // Left edge of the version text: just past the title's glyphs.
    static int versionTextX();

    static constexpr int closedWidth = 560;
    static constexpr int openWidth = 760;
    static constexpr int editorHeight = 468;

private:
    struct KnobPlacement;
    static const std::array<KnobPlacement, 13>& knobTable();

    void togglePresets();
    void applyScale();
    void followDesktopScale();
    void chooseZoom (int percent);
    void paintHeader (juce::Graphics&);
    void paintSections (juce::Graphics&);

    LumaireVerbProcessor& processorRef;
    SolmereLAF laf;
    bool presetsVisible = false;
    juce::TextButton presetsButton { "PRESETS" };
    SMPresetPanel presetPanel;
    SMKnob knobChorusLevel, knobChorusEQ, knobDelayTime, knobDelayFeedback, knobDelayMix;
    juce::ComboBox reverbTypeBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> reverbTypeAttachment;
    SMKnob knobReverbSize, knobReverbDecay, knobReverbDampen, knobPreDelay, knobHighPass, knobLowPass, knobWidth, knobReverbMix;
    // The window the editor lands in shows the editor's background wherever
    // it grows, before the editor has painted there.
    NativeWindowBackground windowBackground { *this, sm::BG };
    HostKeyboardFocus hostKeyboardFocus { *this };
    ZoomMenuButton zoomButton;
    EditorScale drawingScale;
    X11Window::DesktopSettingsWatch desktopSettingsWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumaireVerbEditor)
};
