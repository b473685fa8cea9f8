/*
 * Checks how the editor's size on screen is worked out. A scale is read from desktop settings, a
 * host's scale replaces it, and a user zoom multiplies either and is saved for each user. A
 * separate factor converts editor sizes into a host's window units. The separate scale, zoom and
 * window-unit classes are tested on tables of cases, and the last two tests open a real editor to
 * check that its drawing scale follows them. Tests touching the zoom file first point
 * XDG_CONFIG_HOME at a scratch folder, so no saved choice carries over between tests.
 */
#include "DesktopScale.h"
#include "EditorScale.h"
#include "EditorTestSupport.h"
#include "EditorZoom.h"
#include "HostWindowUnits.h"
#include "LumaireVerbEditor.h"
#include "TemporaryFolder.h"
#include "ZoomMenuButton.h"

#include <cstdlib>

namespace
{
// Gives a resolution in 1024ths of a dot per inch, the unit the settings tables carry it in; 192
// dpi becomes 196608.
constexpr int xsettingsDpi (double dpi) { return (int) (dpi * 1024); }

// The editor's zoom button: the invisible button over the logo.
ZoomMenuButton& zoomButton (const OpenEditor& open)
{
    auto* button = open.findChild<ZoomMenuButton>();
    EXPECT_NE (button, nullptr);
    return *button;
}

// Where the tests run on a desktop of their own, its scale is the editor's.
float desktopScale() { return (float) DesktopScale::fromSettings (DesktopScale::current()); }

// A folder of the test's own as XDG_CONFIG_HOME, where the settings file goes.
struct ScratchConfigHome : TemporaryFolder
{
    // Overwrites any value already set; the destructor unsets rather than restores, which matches
    // the suite's start because main clears XDG_CONFIG_HOME before running tests.
    ScratchConfigHome() { setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1); }
    ~ScratchConfigHome() { unsetenv ("XDG_CONFIG_HOME"); }
};
} // namespace

TEST (DesktopScale, ReadsTheDesktopsSettingsAsOneScale)
{
    using S = DesktopScale::Settings;
    // Each Settings holds a window scale, a settings-manager font resolution and the Xft.dpi
    // resource, with empty braces for unset. The expected scale takes the font resolution over 96
    // alone when there is one (240 / 96 = 2.5, not 2 × 2.5), rounded to a quarter (110 / 96 ≈ 1.15
    // gives 1.25), kept at 1 below 96 dpi and at most 4.
    const struct { const char* desktop; S settings; double scale; } cases[] = {
        { "nothing published", {}, 1.0 },
        { "GNOME at 200 %: one scale, not two multiplied", { 2, xsettingsDpi (192), {} }, 2.0 },
        { "GNOME at 100 %", { 1, xsettingsDpi (96), {} }, 1.0 },
        { "GNOME at 200 % with large text", { 2, xsettingsDpi (240), {} }, 2.5 },
        { "a window scale alone", { 3, {}, {} }, 3.0 },
        { "125 % as a font resolution", { 1, xsettingsDpi (120), {} }, 1.25 },
        { "150 % as a font resolution", { {}, xsettingsDpi (144), {} }, 1.5 },
        { "KDE at 150 %: the Xft.dpi resource alone", { {}, {}, 144.0 }, 1.5 },
        { "the settings manager before the resource", { 1, xsettingsDpi (96), 192.0 }, 1.0 },
        { "nonsense settings fall through to the resource", { 0, 0, 192.0 }, 2.0 },
        { "a monitor's own 100 dpi", { {}, {}, 100.0 }, 1.0 },
        { "110 dpi, in quarter steps", { {}, {}, 110.0 }, 1.25 },
        { "below 96 dpi the editor keeps its size", { {}, {}, 72.0 }, 1.0 },
        { "no larger than 4", { {}, xsettingsDpi (960), {} }, 4.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DesktopScale::fromSettings (c.settings), c.scale) << c.desktop;
}

TEST (DesktopScale, FindsXftDpiAmongTheResources)
{
    // Only a key that is exactly Xft.dpi with a number counts; Xft.dpix and Xcursor.dpi are other
    // keys, and an empty or non-numeric value yields nothing.
    const struct { const char* resources; std::optional<double> dpi; } cases[] = {
        { "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192.0 },
        { "Xft.dpi: 144.5", 144.5 },
        { "*background:\tgrey\n", std::nullopt },
        { "Xft.dpix: 120\nXcursor.dpi: 120\n", std::nullopt },
        { "Xft.dpi:\n", std::nullopt },
        { "Xft.dpi: high\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DesktopScale::dpiResource (c.resources), c.dpi) << c.resources;
}

TEST (EditorScale, TheHostsScaleReplacesTheDesktopsAndTheZoomMultiplies)
{
    EditorScale scale;
    EXPECT_EQ (scale.get(), 1.0);

    scale.setDesktopScale (2.0);
    EXPECT_EQ (scale.get(), 2.0);
    scale.setZoom (150);
    EXPECT_EQ (scale.get(), 3.0);

    // The host's scale replaces the desktop's 2 instead of multiplying with it, so the total is
    // 1.25 × 1.5 = 1.875.
    scale.setHostScale (1.25);
    EXPECT_TRUE (scale.hasHostScale());
    EXPECT_EQ (scale.systemScale(), 1.25) << "never 1.25 x 2";
    EXPECT_EQ (scale.get(), 1.875);

    // Zero, negative, NaN and infinite host scales are all ignored, so the last valid 1.25 stays.
    for (const auto nonsense : { 0.0, -2.0, std::nan (""), HUGE_VAL })
        scale.setHostScale (nonsense);
    EXPECT_EQ (scale.systemScale(), 1.25);
}

TEST (HostWindowUnits, LearnsTheFactorOnlyFromAWindowScaledAlike)
{
    using P = juce::Point<int>;
    // Named is the size the editor asked for, and shown is the window the host made. A factor is
    // expected only when both axes agree within a pixel of rounding (1120 / 747 ≈ 1.499 and 936 /
    // 624 = 1.5) on a ratio a desktop uses. Mixed ratios, a shared 1.3, a smaller window or a zero
    // size all keep 1.
    const struct { const char* host; P named, shown; double factor; } cases[] = {
        { "counts physical pixels", { 1120, 936 }, { 1120, 936 }, 1.0 },
        { "Qt or GTK 3 at 200 %", { 1120, 936 }, { 2240, 1872 }, 2.0 },
        { "Qt 6 at 150 %, rounded by one pixel", { 747, 624 }, { 1120, 936 }, 1.5 },
        { "a window between two sizes", { 760, 468 }, { 1120, 936 }, 1.0 },
        { "a host's own minimum size", { 560, 468 }, { 640, 480 }, 1.0 },
        { "a toolkit factor no desktop has", { 560, 468 }, { 728, 608 }, 1.0 },
        { "smaller than named", { 1120, 936 }, { 560, 468 }, 1.0 },
        { "nothing named", { 0, 0 }, { 560, 468 }, 1.0 },
    };
    for (const auto& c : cases)
    {
        HostWindowUnits units;
        units.learn (c.named, c.shown);
        EXPECT_EQ (units.get(), c.factor) << c.host;
    }

    // Used as a sequence: learn returns true only when the factor changes, and toHost divides by
    // the current factor and rounds (1120 / 1.5 = 746.7 gives 747).
    HostWindowUnits units;
    EXPECT_TRUE (units.learn ({ 1120, 936 }, { 2240, 1872 }));
    EXPECT_EQ (units.toHost ({ 1520, 936 }), P (760, 468));
    EXPECT_FALSE (units.learn ({ 760, 468 }, { 1520, 936 })) << "the same factor again";
    EXPECT_TRUE (units.learn ({ 760, 468 }, { 760, 468 })) << "back to physical pixels";
    EXPECT_EQ (units.toHost ({ 1520, 936 }), P (1520, 936));
    units.set (1.5);
    EXPECT_EQ (units.toHost ({ 1120, 936 }), P (747, 624));
}

TEST (EditorZoom, IsKeptForTheUserUnderTheConfigurationFolder)
{
    {
        ScratchConfigHome configHome;
        const auto file = EditorZoom::settingsFile();
        EXPECT_EQ (file, configHome.folder.getChildFile ("Farrowgate Plugins/Lumaire Verb/editor.settings"));
        EXPECT_EQ (EditorZoom::load(), EditorZoom::followTheSystem) << "no choice made yet";

        // Each choice survives a save and load; the last saves followTheSystem, so the load after
        // the refused 130 shows that the refused save left the file unchanged.
        for (const auto percent : { 150, 75, 250, EditorZoom::followTheSystem })
        {
            ASSERT_TRUE (EditorZoom::save (percent));
            EXPECT_EQ (EditorZoom::load(), percent);
        }
        EXPECT_FALSE (EditorZoom::save (130)) << "not one of the choices";
        EXPECT_EQ (EditorZoom::load(), EditorZoom::followTheSystem);

        // A well-formed entry with an unlisted value, another format and an empty file all load as
        // followTheSystem.
        for (const char* content : { "<PROPERTIES><VALUE name=\"zoom\" val=\"130\"/></PROPERTIES>", "zoom=150", "" })
        {
            ASSERT_TRUE (file.replaceWithText (content));
            EXPECT_EQ (EditorZoom::load(), EditorZoom::followTheSystem) << content;
        }
    }

    // A relative path and an unset variable both fall back to ~/.config, which resolves inside the
    // temporary HOME that main sets up.
    setenv ("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ (EditorZoom::settingsFile(), juce::File ("~/.config/Farrowgate Plugins/Lumaire Verb/editor.settings"))
        << "a relative XDG_CONFIG_HOME does not count";
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (EditorZoom::settingsFile(), juce::File ("~/.config/Farrowgate Plugins/Lumaire Verb/editor.settings"));
}

TEST (LumaireVerbEditor, AHostsScaleDrawsTheEditorLargerAndTheWrappersOwnDefaultDoesNot)
{
    ScratchConfigHome configHome;
    OpenEditor open;
    auto& editor = dynamic_cast<LumaireVerbEditor&> (*open.editor);
    EXPECT_EQ (editor.getDrawingScale(), desktopScale());
    editor.setScaleFactor (1.0f); // as the VST 3 wrapper does before it places the editor
    EXPECT_EQ (editor.getDrawingScale(), desktopScale()) << "no host has spoken yet";
    if (desktopScale() == 1.0f)
        EXPECT_TRUE (editor.getTransform().isIdentity()) << "pixel for pixel at 100 %";

    juce::Component wrapper; // where a format's wrapper places the editor
    wrapper.addAndMakeVisible (editor);
    for (const auto hostScale : { 2.0f, 1.5f, 1.0f })
    {
        editor.setScaleFactor (hostScale);
        EXPECT_EQ (editor.getDrawingScale(), hostScale);
        // The parent sees 560 × 468 times the host scale while the editor's own width stays 560,
        // so the enlargement is a transform, not a new layout.
        EXPECT_EQ (wrapper.getLocalArea (&editor, editor.getLocalBounds()),
                   juce::Rectangle<float> (560.0f * hostScale, 468.0f * hostScale).toNearestInt());
        EXPECT_EQ (editor.getWidth(), 560) << "the layout itself keeps its size";
    }
    wrapper.removeChildComponent (&editor);
}

TEST (LumaireVerbEditor, TheZoomChosenOnTheLogoIsAppliedAndRemembered)
{
    ScratchConfigHome configHome;
    OpenEditor open;
    auto& button = zoomButton (open);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (368, 8, 180, 24)) << "the logo's slot";

    std::vector<int> items;
    // Headers and separators are skipped; the item IDs left are the zoom percentages, with 100
    // first.
    for (juce::PopupMenu::MenuItemIterator item (button.createMenu()); item.next();)
        if (! item.getItem().isSectionHeader && ! item.getItem().isSeparator)
            items.push_back (item.getItem().itemID);
    EXPECT_EQ (items, (std::vector<int> { 100, 75, 125, 150, 175, 200, 250 }));

    button.onZoomChosen (150);
    auto* editor = dynamic_cast<LumaireVerbEditor*> (open.editor.get());
    EXPECT_EQ (editor->getDrawingScale(), 1.5f * desktopScale());
    EXPECT_EQ (EditorZoom::load(), 150);

    open.reopen(); // the next editor, in this host or another
    editor = dynamic_cast<LumaireVerbEditor*> (open.editor.get());
    EXPECT_EQ (editor->getDrawingScale(), 1.5f * desktopScale());
    juce::Component wrapper;
    wrapper.addAndMakeVisible (*editor);
    // The host's 2 replaces the desktop scale, and the saved 150 % multiplies it: 2 × 1.5 = 3.
    editor->setScaleFactor (2.0f);
    EXPECT_EQ (editor->getDrawingScale(), 3.0f) << "on top of the host's scale";
    wrapper.removeChildComponent (editor);

    // This editor keeps the host's 2, while the editor opened next has no host scale and returns
    // to the desktop's.
    zoomButton (open).onZoomChosen (EditorZoom::followTheSystem);
    EXPECT_EQ (editor->getDrawingScale(), 2.0f);
    open.reopen();
    EXPECT_EQ (dynamic_cast<LumaireVerbEditor&> (*open.editor).getDrawingScale(), desktopScale());
}
