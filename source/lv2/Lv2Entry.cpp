// The module's two exported symbols: the descriptors of the one plug-in and
// of its editor that an LV2 host reads. Their description (ports, features,
// presets) is the Turtle that the build writes into the bundle (Lv2Turtle).

#include "Lv2PluginInstance.h"
#include "Lv2UiInstance.h"
#include "Lv2Uris.h"

#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <cstring>

namespace
{
// The LV2_Handle is the Lv2PluginInstance pointer that Lv2PluginInstance::create returned through
// the descriptor's instantiate callback, so casting it back recovers that instance.
Lv2PluginInstance& pluginFrom (LV2_Handle handle)
{
    return *static_cast<Lv2PluginInstance*> (handle);
}

// The UI handle is the Lv2UiInstance pointer that Lv2UiInstance::create returned through the UI
// descriptor's instantiate callback.
Lv2UiInstance& uiFrom (LV2UI_Handle handle)
{
    return *static_cast<Lv2UiInstance*> (handle);
}

// The state extension, handed out by extension_data: save and restore ignore the flags and
// features the host passes and forward only the host's store or retrieve callback and its handle
// to the instance.
const LV2_State_Interface stateInterface {
    [] (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, std::uint32_t, const LV2_Feature* const*)
    {
        return pluginFrom (handle).save (store, state);
    },
    [] (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, std::uint32_t, const LV2_Feature* const*)
    {
        return pluginFrom (handle).restore (retrieve, state);
    },
};

// The host's options change while the editor is open (its scale, when the
// host's window moves to another screen or the user sets another). None is
// read back.
const LV2_Options_Interface uiOptionsInterface {
    [] (LV2_Handle, LV2_Options_Option*) -> std::uint32_t { return LV2_OPTIONS_ERR_UNKNOWN; },
    [] (LV2_Handle handle, const LV2_Options_Option* options) -> std::uint32_t
    {
        // Every option set the host sends goes to the editor and is reported as accepted, whatever
        // keys it holds.
        uiFrom (handle).setOptions (options);
        return LV2_OPTIONS_SUCCESS;
    },
};

// The host calls this from its own GUI loop to let the editor do its work; returning 0 tells the
// host the editor is still open.
const LV2UI_Idle_Interface idleInterface {
    [] (LV2UI_Handle handle)
    {
        uiFrom (handle).idle();
        return 0;
    },
};
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (std::uint32_t index)
{
    // The URI is held in a function-local static so the raw UTF-8 pointer stored in the descriptor
    // stays valid for as long as the module is loaded.
    static const juce::String uri = Lv2Uris::plugin;
    static const LV2_Descriptor descriptor {
        uri.toRawUTF8(),
        [] (const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) -> LV2_Handle
        {
            // create returns null when the host lacks the URID map or the sample rate is not
            // positive, which tells the host instantiation failed.
            return Lv2PluginInstance::create (sampleRate, features);
        },
        [] (LV2_Handle handle, std::uint32_t port, void* data) { pluginFrom (handle).connectPort (port, data); },
        [] (LV2_Handle handle) { pluginFrom (handle).activate(); },
        [] (LV2_Handle handle, std::uint32_t frames) { pluginFrom (handle).run (frames); },
        [] (LV2_Handle) {},
        [] (LV2_Handle handle) { delete &pluginFrom (handle); },
        [] (const char* extension) -> const void*
        {
            // Only the state interface is offered; any other extension URI, or a null one, yields
            // null.
            return extension != nullptr && std::strcmp (extension, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
        },
    };
    // Index 0 is the one plug-in; any other index returns null, which ends the host's enumeration.
    return index == 0 ? &descriptor : nullptr;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (std::uint32_t index)
{
    static const juce::String uri = Lv2Uris::ui;
    static const LV2UI_Descriptor descriptor {
        uri.toRawUTF8(),
        [] (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write, LV2UI_Controller controller,
            LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle
        {
            // The host's write function and controller go to the editor instance; they are how
            // values the plug-in changes itself reach the host's input ports.
            return Lv2UiInstance::create (write, controller, widget, features);
        },
        [] (LV2UI_Handle handle) { delete &uiFrom (handle); },
        [] (LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer)
        {
            // The host reports port values to the editor here, with the size and format it gives
            // for the buffer.
            uiFrom (handle).portEvent (port, size, format, buffer);
        },
        [] (const char* extension) -> const void*
        {
            if (extension == nullptr)
                return nullptr;
            if (std::strcmp (extension, LV2_UI__idleInterface) == 0)
                return &idleInterface;
            if (std::strcmp (extension, LV2_OPTIONS__interface) == 0)
                return &uiOptionsInterface;
            return nullptr;
        },
    };
    return index == 0 ? &descriptor : nullptr;
}
