/*
 * Builds the reverb's editor: a header with the title, version and logo, three coloured sections
 * holding thirteen knobs and a reverb type box, a presets button that widens the editor by a
 * preset column, and a zoom button over the logo. The knobs' places and parameters come from one
 * table. Its first five entries are chorus and delay, and the reverb type box goes between them
 * and the rest, so that children are created, added and placed in layout order. The drawing scale
 * combines the host's or the desktop's scale with the saved zoom, and every change to it ends in
 * applyScale.
 */
#include "LumaireVerbEditor.h"

#include "BinaryData.h"
#include "DesktopScale.h"
#include "EditorZoom.h"
#include "LumaireVerbProcessor.h"
#include "PresetLibrary.h"
#include "SMFonts.h"
#include "SMPalette.h"

namespace
{
const juce::Colour headerBar { 0xFF1C1C20 };
const juce::Colour headerRule { 0xFF383838 };
const juce::Colour presetsButtonFace { 0xFF2A2A2E };

constexpr int headerHeight = 40;
// When the column is open it sits at x = closedWidth, to the right of the sections.
constexpr int presetColumnWidth = 200;
// The number of knobTable entries that come before the reverb type box; the loops in the
// constructor and in resized() split the table here.
constexpr int chorusAndDelayKnobs = 5;
constexpr float sectionCorner = 3.0f;
constexpr int stripSquaringHeight = 4;

// The logo fits a 24-pixel-high slot right-aligned at 548, unless that would
// make it wider than 180 pixels; then it is 180 wide and centred vertically.
constexpr int logoSlotHeight = 24;
constexpr int logoSlotRight = 548;
constexpr int logoSlotTop = 8;
constexpr int logoMaxWidth = 180;
// 368 is logoSlotRight minus logoMaxWidth, so a capped logo ends at 548 like a narrow one.
constexpr int logoWideLeft = 368;
// A click anywhere on the logo's slot opens the zoom menu.
const juce::Rectangle<int> zoomButtonBounds { logoWideLeft, logoSlotTop, logoMaxWidth, logoSlotHeight };
constexpr juce::int64 logoCacheTag = 0x4c6f676f; // "Logo"

const juce::String titleText { "LUMAIRE VERB" };

// The framework resamples an image from four neighbouring pixels, which
// leaves the logo's thin strokes uneven when it is shrunk several times over.
// Halving first (each step averages 2 x 2 pixels) and resampling only the
// last step gives an evenly filtered image at the pixel size the screen
// needs; it is cached per size like the decoded logo itself.
juce::Image logoForPixelSize (const juce::Image& logo, int width, int height)
{
    // The tag fills the top 32 bits, the width bits 16 to 31 and the height the low 16, so each
    // pixel size gets its own cache entry: 180 x 24 and 360 x 48 are kept side by side.
    const auto cacheKey = (logoCacheTag << 32) | ((juce::int64) width << 16) | (juce::int64) height;
    if (auto cached = juce::ImageCache::getFromHashCode (cacheKey); cached.isValid())
        return cached;

    auto image = logo;
    // For example, a 1000 x 100 source wanted at 180 x 24 halves to 500 x 50 and then to 250 x 25;
    // 25 is below 48, so the loop stops.
    while (image.getWidth() >= 2 * width && image.getHeight() >= 2 * height)
        image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2);

    // Here 250 x 25 becomes 180 x 24. A source smaller than the target skips the loop and is
    // stretched.
    image = image.rescaled (width, height);
    juce::ImageCache::addImageToCache (image, cacheKey);
    return image;
}

juce::Font titleFont() { return SMFonts::trebuchet ("Bold", 16.0f); }

struct Section
{
    const char* name;
    juce::Colour colour;
    juce::Rectangle<int> box, strip, textArea;
};

// box is the section's panel, strip its coloured top band and textArea where its name is centred;
// the reverb's name sits left of centre so that the type box at reverbTypeBounds fits into the
// strip beside it.
const std::array<Section, 3>& sections()
{
    static const std::array<Section, 3> table { {
        { "CHORUS", sm::CHORUS, { 8, 44, 176, 128 }, { 8, 44, 176, 18 }, { 8, 44, 176, 18 } },
        { "DELAY", sm::DELAY, { 192, 44, 360, 128 }, { 192, 44, 360, 18 }, { 192, 44, 360, 18 } },
        { "REVERB", sm::REVERB, { 8, 180, 544, 284 }, { 8, 180, 544, 26 }, { 112, 180, 200, 26 } },
    } };
    return table;
}

const juce::Rectangle<int> presetsButtonBounds { 220, 8, 68, 24 };
const juce::Rectangle<int> reverbTypeBounds { 382, 183, 160, 20 };
const juce::Rectangle<int> reverbDivider { 20, 336, 524, 1 };
} // namespace

// Each knob shows the parameter it names, with the decimals of the
// parameter's own value text.
struct LumaireVerbEditor::KnobPlacement
{
    // A pointer to an editor member, so one static table serves every instance through
    // this->*knob.
    SMKnob LumaireVerbEditor::*knob;
    const char* caption;
    ParameterName parameter;
    juce::Rectangle<int> bounds;
};

const std::array<LumaireVerbEditor::KnobPlacement, 13>& LumaireVerbEditor::knobTable()
{
    static const std::array<KnobPlacement, 13> table { {
        { &LumaireVerbEditor::knobChorusLevel, "LEVEL", LumaireVerbDSP::chorusLevel, { 6, 67, 92, 100 } },
        { &LumaireVerbEditor::knobChorusEQ, "EQ", LumaireVerbDSP::chorusEQ, { 94, 67, 92, 100 } },
        { &LumaireVerbEditor::knobDelayTime, "TIME", LumaireVerbDSP::delayTime, { 206, 67, 92, 100 } },
        { &LumaireVerbEditor::knobDelayFeedback, "FEEDBACK", LumaireVerbDSP::delayFeedback, { 326, 67, 92, 100 } },
        { &LumaireVerbEditor::knobDelayMix, "MIX", LumaireVerbDSP::delayMix, { 446, 67, 92, 100 } },
        { &LumaireVerbEditor::knobReverbSize, "SIZE", LumaireVerbDSP::reverbSize, { 30, 222, 92, 100 } },
        { &LumaireVerbEditor::knobReverbDecay, "DECAY", LumaireVerbDSP::reverbDecay, { 166, 222, 92, 100 } },
        { &LumaireVerbEditor::knobReverbDampen, "DAMPEN", LumaireVerbDSP::reverbDampen, { 302, 222, 92, 100 } },
        { &LumaireVerbEditor::knobPreDelay, "PRE-DELAY", LumaireVerbDSP::preDelay, { 438, 222, 92, 100 } },
        { &LumaireVerbEditor::knobHighPass, "HI PASS", LumaireVerbDSP::highPass, { 30, 350, 92, 100 } },
        { &LumaireVerbEditor::knobLowPass, "LO PASS", LumaireVerbDSP::lowPass, { 166, 350, 92, 100 } },
        { &LumaireVerbEditor::knobWidth, "WIDTH", LumaireVerbDSP::width, { 302, 350, 92, 100 } },
        { &LumaireVerbEditor::knobReverbMix, "MIX", LumaireVerbDSP::reverbMix, { 438, 350, 92, 100 } },
    } };
    return table;
}

LumaireVerbEditor::LumaireVerbEditor (LumaireVerbProcessor& p)
    : AudioProcessorEditor (p),
      processorRef (p),
      desktopSettingsWatch (DesktopScale::settingNames(), [this] { followDesktopScale(); })
{
    setLookAndFeel (&laf);

    presetsButton.setColour (juce::TextButton::buttonColourId, presetsButtonFace);
    presetsButton.setColour (juce::TextButton::buttonOnColourId, sm::KNOB_ARC.withAlpha (0.5f));
    presetsButton.setColour (juce::TextButton::textColourOffId, sm::LABEL);
    presetsButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    presetsButton.setToggleable (true);
    presetsButton.onClick = [this] { togglePresets(); };
    addAndMakeVisible (presetsButton);

    // The column is added hidden and only togglePresets shows it.
    presetPanel.init (processorRef.parameters, PresetLibrary().getFolder(), PresetLibrary::factoryPresetNames(),
                      processorRef.getLoadedPreset());
    addChildComponent (presetPanel);

    const auto& knobs = knobTable();
    const auto initKnob = [this] (const KnobPlacement& k)
    {
        const auto& entry = parameterEntry (k.parameter);
        (this->*k.knob).init (k.caption, processorRef.parameters, entry.id, entry.decimals());
    };

    // Chorus and delay knobs are set up before the reverb type box gets its attachment, and the
    // reverb knobs after it.
    for (size_t i = 0; i < chorusAndDelayKnobs; ++i)
        initKnob (knobs[i]);

    int itemID = 1;
    // IDs start at 1 because a combo box keeps 0 for no selection; the items follow the order of
    // reverbTypeNames.
    for (const auto* name : reverbTypeNames)
        reverbTypeBox.addItem (juce::String (name).toUpperCase(), itemID++);
    // The box gets the editor's look-and-feel as well, and the destructor clears both.
    reverbTypeBox.setLookAndFeel (&laf);
    reverbTypeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        processorRef.parameters, parameterEntry (LumaireVerbDSP::reverbType).id, reverbTypeBox);

    for (size_t i = chorusAndDelayKnobs; i < knobs.size(); ++i)
        initKnob (knobs[i]);

    for (size_t i = 0; i < chorusAndDelayKnobs; ++i)
        addAndMakeVisible (this->*knobs[i].knob);
    addAndMakeVisible (reverbTypeBox);
    for (size_t i = chorusAndDelayKnobs; i < knobs.size(); ++i)
        addAndMakeVisible (this->*knobs[i].knob);

    // Desktop scale and zoom are both set before applyScale below, so the first scale the editor
    // gets already includes the saved zoom.
    drawingScale.setDesktopScale (DesktopScale::fromSettings (DesktopScale::current()));
    drawingScale.setZoom (EditorZoom::load());
    zoomButton.setCurrentZoom (drawingScale.getZoom());
    zoomButton.onZoomChosen = [this] (int percent) { chooseZoom (percent); };
    addAndMakeVisible (zoomButton);

    // This is the unscaled size; applyScale then enlarges it through the transform.
    setSize (closedWidth, editorHeight);
    applyScale();
}

LumaireVerbEditor::~LumaireVerbEditor()
{
    // laf is a member of this editor, so the pointers to it are cleared before it is destroyed.
    setLookAndFeel (nullptr);
    reverbTypeBox.setLookAndFeel (nullptr);
}

void LumaireVerbEditor::togglePresets()
{
    presetsVisible = ! presetsVisible;
    presetsButton.setToggleState (presetsVisible, juce::dontSendNotification);
    presetPanel.setVisible (presetsVisible);
    if (presetsVisible)
        presetPanel.refresh();
    // Resizing the editor makes the window around it follow; EmbeddedEditorWindow, for one, refits
    // itself in childBoundsChanged and asks the host for the new size.
    setSize (presetsVisible ? openWidth : closedWidth, editorHeight);
}

// The framework's VST 3 wrapper sets a scale of 1 of its own before it
// places the editor, whether or not a host ever passes one; what it sets
// later, and a scale other than 1 that it remembered from the host for a new
// editor, come from the host.
void LumaireVerbEditor::setScaleFactor (float hostScale)
{
    // An editor without a parent has not been placed yet, so a 1 arriving then is ignored. A host
    // scale of 2, for example, is kept at any time, and a 1 is kept only once the editor is
    // placed.
    if (getParentComponent() != nullptr || ! juce::approximatelyEqual (hostScale, 1.0f))
        drawingScale.setHostScale (hostScale);
    applyScale();
}

// The framework draws the editor at this scale through its transform (sharp
// at any scale: paths and text are drawn for the screen's pixels), and the
// window around the editor follows its scaled bounds.
void LumaireVerbEditor::applyScale()
{
    // For example, a host scale of 1.5 with a 200 % zoom gives 3.0, and a desktop scale of 2 with
    // a 75 % zoom gives 1.5.
    AudioProcessorEditor::setScaleFactor ((float) drawingScale.get());
}

void LumaireVerbEditor::followDesktopScale()
{
    // Only the desktop part changes; while a host scale is set, systemScale ignores it, so the
    // drawing scale stays the same.
    drawingScale.setDesktopScale (DesktopScale::fromSettings (DesktopScale::current()));
    applyScale();
}

void LumaireVerbEditor::chooseZoom (int percent)
{
    drawingScale.setZoom (percent);
    zoomButton.setCurrentZoom (percent);
    // A failed save is ignored: the zoom still applies to this editor.
    EditorZoom::save (percent);
    applyScale();
}

void LumaireVerbEditor::resized()
{
    presetsButton.setBounds (presetsButtonBounds);
    // The column is placed only while it is shown; while hidden it keeps whatever bounds it had.
    if (presetsVisible)
        presetPanel.setBounds (closedWidth, 0, presetColumnWidth, editorHeight);

    const auto& knobs = knobTable();
    for (size_t i = 0; i < chorusAndDelayKnobs; ++i)
        (this->*knobs[i].knob).setBounds (knobs[i].bounds);
    // All bounds come from the table in unscaled coordinates; scaling is left to the editor's
    // transform.
    reverbTypeBox.setBounds (reverbTypeBounds);
    for (size_t i = chorusAndDelayKnobs; i < knobs.size(); ++i)
        (this->*knobs[i].knob).setBounds (knobs[i].bounds);
    zoomButton.setBounds (zoomButtonBounds);
}

juce::Rectangle<int> LumaireVerbEditor::logoBounds (int imageWidth, int imageHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};

    // The width at the slot's height: a 400 x 100 image gives 96 and lies from 452 to 548, while a
    // 1000 x 100 image would give 240, which is too wide.
    const int w = imageWidth * logoSlotHeight / imageHeight;
    if (w <= logoMaxWidth)
        return { logoSlotRight - w, logoSlotTop, w, logoSlotHeight };

    // For that 240-wide case, h = 180 * 24 / 240 = 18 and y = (40 - 18) / 2 = 11.
    const int h = logoMaxWidth * logoSlotHeight / w;
    return { logoWideLeft, (headerHeight - h) / 2, logoMaxWidth, h };
}

int LumaireVerbEditor::versionTextX()
{
    juce::GlyphArrangement title;
    title.addLineOfText (titleFont(), titleText, 0.0f, 0.0f);
    // The measurement uses the title's glyphs rather than its 400-pixel text box, so the version
    // starts 20 pixels after the end of the title.
    return (int) title.getBoundingBox (0, -1, true).getRight() + 20;
}

void LumaireVerbEditor::paint (juce::Graphics& g)
{
    g.fillAll (sm::BG);
    paintHeader (g);
    paintSections (g);
}

void LumaireVerbEditor::paintHeader (juce::Graphics& g)
{
    const int width = getWidth();

    g.setColour (headerBar);
    g.fillRect (0, 0, width, headerHeight);
    g.setColour (headerRule);
    g.fillRect (0, headerHeight - 1, width, 1);

    g.setColour (sm::TITLE);
    g.setFont (titleFont());
    g.drawText (titleText, 10, 0, 400, headerHeight, juce::Justification::centredLeft, true);

    g.setColour (sm::LABEL.withAlpha (0.6f));
    g.setFont (SMFonts::trebuchet ("Regular", 9.5f));
    // The version string is joined to "v" at compile time by literal concatenation.
    g.drawText ("v" JucePlugin_VersionString, versionTextX(), 0, 60, headerHeight, juce::Justification::centredLeft, true);

    const auto logo = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
    if (logo.isValid())
    {
        const auto area = logoBounds (logo.getWidth(), logo.getHeight());
        // The factor in effect while drawing, which includes the editor's transform, so the logo
        // is made at the screen's pixel size: 180 x 24 at scale 2 becomes 360 x 48.
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto pixels = logoForPixelSize (logo,
                                              juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)),
                                              juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)));
        g.setColour (juce::Colours::white);
        // With the last argument true, only the logo's alpha is used, filled with the current
        // white.
        g.drawImage (pixels, area.toFloat(), juce::RectanglePlacement::stretchToFit, true);
    }
}

void LumaireVerbEditor::paintSections (juce::Graphics& g)
{
    for (const auto& section : sections())
    {
        g.setColour (sm::SECTION_BG);
        g.fillRoundedRectangle (section.box.toFloat(), sectionCorner);
        g.setColour (sm::BORDER);
        g.drawRoundedRectangle (section.box.toFloat(), sectionCorner, 1.0f);

        g.setColour (section.colour);
        g.fillRoundedRectangle (section.strip.toFloat(), sectionCorner);
        // The strip's lowest stripSquaringHeight pixels are filled again as a plain rectangle, so
        // only its top corners stay rounded where it meets the box below.
        g.fillRect (section.strip.withTop (section.strip.getBottom() - stripSquaringHeight));

        g.setColour (juce::Colours::white);
        g.setFont (SMFonts::trebuchet ("Bold", 10.5f));
        g.drawText (section.name, section.textArea, juce::Justification::centred, false);
    }

    g.setColour (sm::BORDER.withAlpha (0.4f));
    // A faint line between the reverb's two rows of knobs, which start at y = 222 and y = 350.
    g.fillRect (reverbDivider);
}
