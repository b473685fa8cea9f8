// The module's editor as an LV2 host opens it through the module's C entry
// point, in a window of the test's own (an X display is needed: CTest runs
// these on a virtual one): the host's scale, passed as the ui:scaleFactor
// option when the editor opens and later through the options interface, is
// the scale the editor draws at, and the size named through ui:resize is the
// editor's at that scale, in the physical pixels of a host that does not
// scale its own windows, or in GTK's logical pixels in a GTK 3 host on a
// scaled desktop (Lv2EditorInGtkHost, run in a process of its own).

#include "Lv2DirectInstance.h"
#include "TestXParentWindow.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdlib>
#include <dlfcn.h>
#include <utility>
#include <vector>

namespace
{
constexpr int editorWidth = 560;
constexpr int editorHeight = 468;

// What a host hands the editor besides the URID map it shares with the
// instance: its resize function (which records every size named) and its
// options.
struct EditorHost
{
    Lv2DirectInstance& instance;
    std::vector<std::pair<int, int>> sizesNamed;

    LV2UI_Resize resize { this, [] (LV2UI_Feature_Handle self, int width, int height)
                          {
                              static_cast<EditorHost*> (self)->sizesNamed.emplace_back (width, height);
                              return 0;
                          } };

    // The options with ui:scaleFactor as a float, ending in the empty option.
    std::vector<LV2_Options_Option> scaleOptions (const float& scale)
    {
        return { { LV2_OPTIONS_INSTANCE, 0, instance.map (LV2_UI__scaleFactor), sizeof (float), instance.map (LV2_ATOM__Float), &scale },
                 { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    }
};

void ignoreWrites (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}

// The editor opened by a host at a scale of 2, in a window of 2000 x 1200.
struct OpenedEditor
{
    TestXParentWindow parent { 2000, 1200 };
    Lv2DirectInstance instance { juce::File (LUMAIRE_LV2_BUNDLE), 48000.0, 256 };
    const LV2UI_Descriptor* ui = nullptr;
    EditorHost host { instance };
    const float openingScale = 2.0f;
    std::vector<LV2_Options_Option> options = host.scaleOptions (openingScale);
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;

    OpenedEditor()
    {
        using UiEntry = const LV2UI_Descriptor* (*) (uint32_t);
        auto* entry = instance.isValid() ? reinterpret_cast<UiEntry> (instance.getModuleFunction ("lv2ui_descriptor")) : nullptr;
        ui = entry != nullptr ? entry (0) : nullptr;
        if (ui == nullptr || ! parent.isValid())
            return;

        LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent.getWindow()) };
        LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, instance.getHandle() };
        LV2_Feature resizeFeature { LV2_UI__resize, &host.resize };
        LV2_Feature mapFeature { LV2_URID__map, &instance.getUridMap() };
        LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
        LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
        const LV2_Feature* features[] = { &parentFeature, &instanceFeature, &resizeFeature, &mapFeature, &optionsFeature, &idleFeature, nullptr };
        handle = ui->instantiate (ui, ui->URI, LUMAIRE_LV2_BUNDLE, ignoreWrites, nullptr, &widget, features);
    }

    ~OpenedEditor()
    {
        if (handle != nullptr)
            ui->cleanup (handle);
    }

    uint32_t setScale (const float& scale)
    {
        const auto* optionsInterface = static_cast<const LV2_Options_Interface*> (ui->extension_data (LV2_OPTIONS__interface));
        auto laterOptions = host.scaleOptions (scale);
        return optionsInterface != nullptr ? optionsInterface->set (handle, laterOptions.data()) : (uint32_t) LV2_OPTIONS_ERR_UNKNOWN;
    }
};
} // namespace

TEST (Lv2Editor, DrawsAtTheHostsScaleAndNamesItsSizeAtIt)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";

    OpenedEditor opened;
    ASSERT_NE (opened.handle, nullptr);
    auto& host = opened.host;
    EXPECT_NE (opened.widget, nullptr);

    // Opened at the host's scale: the window is the editor's size at it
    // from the start, and that size is what the host is told.
    ASSERT_FALSE (host.sizesNamed.empty());
    EXPECT_EQ (host.sizesNamed.front(), std::make_pair (2 * editorWidth, 2 * editorHeight));
    EXPECT_EQ (opened.parent.firstChildSize(), std::make_pair (2 * editorWidth, 2 * editorHeight));

    // The host's scale changes while the editor is open.
    EXPECT_EQ (opened.setScale (1.5f), (uint32_t) LV2_OPTIONS_SUCCESS);
    EXPECT_EQ (host.sizesNamed.back(), std::make_pair (840, 702));
    EXPECT_EQ (opened.parent.firstChildSize(), std::make_pair (840, 702));

    // A scale that is none changes nothing.
    const auto named = host.sizesNamed.size();
    opened.setScale (0.0f);
    EXPECT_EQ (host.sizesNamed.size(), named);
    EXPECT_EQ (opened.parent.firstChildSize(), std::make_pair (840, 702));
}

// In a GTK 3 host on a desktop at scale 2 (GDK_SCALE 2 here), sizes are
// named in GTK's logical pixels, and the host is handed a window of that size
// that stands in for the editor's, which the host may resize as it likes.
TEST (Lv2EditorInGtkHost, NamesItsSizeInGtksPixelsThroughAStandIn)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";
    if (dlopen ("libgtk-3.so.0", RTLD_LAZY | RTLD_GLOBAL) == nullptr)
        GTEST_SKIP() << "no GTK 3";
    setenv ("GDK_SCALE", "2", 1);

    OpenedEditor opened;
    ASSERT_NE (opened.handle, nullptr);
    auto& host = opened.host;
    ASSERT_FALSE (host.sizesNamed.empty());
    EXPECT_EQ (host.sizesNamed.back(), std::make_pair (editorWidth, editorHeight));
    EXPECT_EQ (opened.parent.sizeOf (reinterpret_cast<unsigned long> (opened.widget)), std::make_pair (editorWidth, editorHeight));

    EXPECT_EQ (opened.setScale (1.5f), (uint32_t) LV2_OPTIONS_SUCCESS);
    EXPECT_EQ (host.sizesNamed.back(), std::make_pair (420, 351));
    EXPECT_EQ (opened.parent.sizeOf (reinterpret_cast<unsigned long> (opened.widget)), std::make_pair (420, 351));
}
