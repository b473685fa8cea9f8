#pragma once

#include "EmbeddedEditorWindow.h"
#include "Lv2PluginInstance.h"
#include "PluginMessageThread.h"

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <memory>

// The plug-in's editor as an LV2 host shows it: embedded in the host's
// window (ui:parent), run by the host's idle calls on its UI thread, and the
// plug-in's side of the host's parameter values.
//
// Every parameter change made inside the plug-in (a knob, the preset
// browser, a restored state) reaches the host through its write function as
// the parameter's port value, inside the host's touch gestures where the
// host offers them, so that the host's controls, automation and saved
// session follow the editor. Port values the host reports are applied when
// they are news to the plug-in (Lv2PluginInstance::isNewsFromHost); a value
// that is not (one the plug-in's own settings have superseded, such as a
// default the host holds for a state restored without port values) is
// answered with the plug-in's value.
//
// A host that passes its scale (the ui:scaleFactor option, when the editor
// opens or later through the options interface) has the editor draw at it,
// in place of the desktop's scale.
class Lv2UiInstance final : private juce::AudioProcessorListener
{
public:
    // Null when the host lacks instance access, a parent window, or the
    // editor cannot be shown.
    static Lv2UiInstance* create (LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                  const LV2_Feature* const* features);
    ~Lv2UiInstance() override;

    void portEvent (std::uint32_t port, std::uint32_t bufferSize, std::uint32_t format, const void* buffer);
    void idle();

    // The options interface's set: a new ui:scaleFactor.
    void setOptions (const LV2_Options_Option* options);

private:
    Lv2UiInstance (Lv2PluginInstance& instance, LV2UI_Write_Function write, LV2UI_Controller controller,
                   const LV2_Feature* const* features);

    // The one place where the editor's size reaches the host (ui:resize);
    // true when the host took it.
    bool requestHostSize (int width, int height);

    void sendChangesToHost();
    void writeToHost (size_t parameterIndex);
    void touchHost (size_t parameterIndex, bool touching);

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    bool isOwnParameter (int index) const noexcept;

    // Changes that came from the host are not sent back to it. Counts, so
    // that nested scopes work.
    struct ScopedHostChange
    {
        explicit ScopedHostChange (Lv2UiInstance& ui) : owner (ui) { ++owner.hostChanges; }
        ~ScopedHostChange() { --owner.hostChanges; }
        Lv2UiInstance& owner;
    };

    static constexpr std::uint32_t valueChanged = 1u << 0;
    static constexpr std::uint32_t gestureBegan = 1u << 1;

    PluginMessageThread::HostDriven messageLoop;
    Lv2PluginInstance& instance;
    LumaireVerbProcessor& processor;
    const LV2UI_Write_Function write;
    const LV2UI_Controller controller;
    const LV2UI_Resize* hostResize = nullptr;
    const LV2UI_Touch* hostTouch = nullptr;
    LV2_URID scaleFactorKey = 0, floatType = 0, doubleType = 0;

    std::atomic<int> hostChanges { 0 };
    std::array<std::atomic<std::uint32_t>, numParameters> changesForHost {};
    std::array<std::atomic<bool>, numParameters> gestureOpen {};
    std::array<bool, numParameters> hostTouched {};

    std::unique_ptr<EmbeddedEditorWindow> window;

    JUCE_DECLARE_NON_COPYABLE (Lv2UiInstance)
};
