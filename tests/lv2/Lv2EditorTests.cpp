// The module's editor as an LV2 host opens it through the module's C entry
// point, in a window of the test's own (an X display is needed: CTest runs
// these on a virtual one): the host's scale, passed as the ui:scaleFactor
// option when the editor opens and later through the options interface, is
// the scale the editor draws at, and the size named through ui:resize is the
// editor's at that scale, in the physical pixels of a host that does not
// scale its own windows.

#include "Lv2DirectInstance.h"
#include "TestXParentWindow.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int editorWidth = 560;
constexpr int editorHeight = 468;

// What a host hands the editor: its URID map, its resize function (which
// records every size named) and its options.
struct EditorHost
{
    std::vector<std::string> uris;
    std::vector<std::pair<int, int>> sizesNamed;

    LV2_URID map (const char* uri)
    {
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) i + 1;
        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    LV2_URID_Map uridMap { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<EditorHost*> (self)->map (uri); } };
    LV2UI_Resize resize { this, [] (LV2UI_Feature_Handle self, int width, int height)
                          {
                              static_cast<EditorHost*> (self)->sizesNamed.emplace_back (width, height);
                              return 0;
                          } };

    // The options with ui:scaleFactor as a float, ending in the empty option.
    std::vector<LV2_Options_Option> scaleOptions (const float& scale)
    {
        return { { LV2_OPTIONS_INSTANCE, 0, map (LV2_UI__scaleFactor), sizeof (float), map (LV2_ATOM__Float), &scale },
                 { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    }
};

void ignoreWrites (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}
} // namespace

TEST (Lv2Editor, DrawsAtTheHostsScaleAndNamesItsSizeAtIt)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";

    TestXParentWindow parent (2000, 1200);
    ASSERT_TRUE (parent.isValid());
    Lv2DirectInstance instance (juce::File (LUMAIRE_LV2_BUNDLE), 48000.0, 256);
    ASSERT_TRUE (instance.isValid());
    using UiEntry = const LV2UI_Descriptor* (*) (uint32_t);
    auto* entry = reinterpret_cast<UiEntry> (instance.getModuleFunction ("lv2ui_descriptor"));
    ASSERT_NE (entry, nullptr);
    const auto* ui = entry (0);
    ASSERT_NE (ui, nullptr);

    EditorHost host;
    const float openingScale = 2.0f;
    auto options = host.scaleOptions (openingScale);
    LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent.getWindow()) };
    LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, instance.getHandle() };
    LV2_Feature resizeFeature { LV2_UI__resize, &host.resize };
    LV2_Feature mapFeature { LV2_URID__map, &host.uridMap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
    LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
    const LV2_Feature* features[] = { &parentFeature, &instanceFeature, &resizeFeature, &mapFeature, &optionsFeature, &idleFeature, nullptr };

    LV2UI_Widget widget = nullptr;
    auto* handle = ui->instantiate (ui, ui->URI, LUMAIRE_LV2_BUNDLE, ignoreWrites, nullptr, &widget, features);
    ASSERT_NE (handle, nullptr);
    EXPECT_NE (widget, nullptr);

    // Opened at the host's scale: the window is the editor's size at it
    // from the start, and that size is what the host is told.
    ASSERT_FALSE (host.sizesNamed.empty());
    EXPECT_EQ (host.sizesNamed.front(), std::make_pair (2 * editorWidth, 2 * editorHeight));
    EXPECT_EQ (parent.firstChildSize(), std::make_pair (2 * editorWidth, 2 * editorHeight));

    // The host's scale changes while the editor is open.
    const auto* optionsInterface = static_cast<const LV2_Options_Interface*> (ui->extension_data (LV2_OPTIONS__interface));
    ASSERT_NE (optionsInterface, nullptr);
    const float laterScale = 1.5f;
    auto laterOptions = host.scaleOptions (laterScale);
    EXPECT_EQ (optionsInterface->set (handle, laterOptions.data()), (uint32_t) LV2_OPTIONS_SUCCESS);
    EXPECT_EQ (host.sizesNamed.back(), std::make_pair (840, 702));
    EXPECT_EQ (parent.firstChildSize(), std::make_pair (840, 702));

    // Options other than the scale, and a scale that is none, change nothing.
    const auto named = host.sizesNamed.size();
    const float noScale = 0.0f;
    auto noScaleOptions = host.scaleOptions (noScale);
    optionsInterface->set (handle, noScaleOptions.data());
    EXPECT_EQ (host.sizesNamed.size(), named);
    EXPECT_EQ (parent.firstChildSize(), std::make_pair (840, 702));

    ui->cleanup (handle);
}
