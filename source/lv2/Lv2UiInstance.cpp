#include "Lv2UiInstance.h"

#include "Lv2Features.h"

#include <cmath>
#include <optional>

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>

namespace
{
constexpr std::uint32_t floatProtocol = 0;

// The host's scale among its options: ui:scaleFactor, a float by the
// option's definition (a double is taken too). None where the host passes
// none, or one that is no scale.
std::optional<double> scaleAmong (const LV2_Options_Option* options, LV2_URID key, LV2_URID floatType, LV2_URID doubleType)
{
    if (options == nullptr || key == 0)
        return {};

    for (const auto* option = options; option->key != 0; ++option)
    {
        if (option->key != key || option->value == nullptr)
            continue;

        double scale = 0.0;
        if (option->type == floatType && option->size == sizeof (float))
            scale = *static_cast<const float*> (option->value);
        else if (option->type == doubleType && option->size == sizeof (double))
            scale = *static_cast<const double*> (option->value);

        if (std::isfinite (scale) && scale > 0.0)
            return scale;
    }
    return {};
}
} // namespace

Lv2UiInstance* Lv2UiInstance::create (LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                      const LV2_Feature* const* features)
{
    auto* instance = Lv2Features::data<Lv2PluginInstance> (features, LV2_INSTANCE_ACCESS_URI);
    auto* parent = Lv2Features::data<void> (features, LV2_UI__parent);
    if (instance == nullptr || parent == nullptr || write == nullptr || widget == nullptr)
        return nullptr;

    auto ui = std::unique_ptr<Lv2UiInstance> (new Lv2UiInstance (*instance, write, controller, features));
    auto* windowForHost = ui->window->embedForHostThatSizesItsWindow (parent);
    if (windowForHost == nullptr)
        return nullptr;

    *widget = windowForHost;
    ui->window->askHostForEditorSize();
    return ui.release();
}

Lv2UiInstance::Lv2UiInstance (Lv2PluginInstance& pluginInstance, LV2UI_Write_Function writeFunction,
                              LV2UI_Controller hostController, const LV2_Feature* const* features)
    : instance (pluginInstance),
      processor (pluginInstance.getProcessor()),
      write (writeFunction),
      controller (hostController),
      hostResize (Lv2Features::data<const LV2UI_Resize> (features, LV2_UI__resize)),
      hostTouch (Lv2Features::data<const LV2UI_Touch> (features, LV2_UI__touch))
{
    if (const auto* map = Lv2Features::data<const LV2_URID_Map> (features, LV2_URID__map); map != nullptr && map->map != nullptr)
    {
        scaleFactorKey = map->map (map->handle, LV2_UI__scaleFactor);
        floatType = map->map (map->handle, LV2_ATOM__Float);
        doubleType = map->map (map->handle, LV2_ATOM__Double);
    }

    processor.addListener (this);
    window = std::make_unique<EmbeddedEditorWindow> (processor, [this] (int width, int height) { return requestHostSize (width, height); });
    // The editor has the host's scale before its window is shown, so that
    // the window opens at its size.
    setOptions (Lv2Features::data<const LV2_Options_Option> (features, LV2_OPTIONS__options));
}

Lv2UiInstance::~Lv2UiInstance()
{
    processor.removeListener (this);
    window.reset();
}

bool Lv2UiInstance::requestHostSize (int width, int height)
{
    return hostResize != nullptr && hostResize->ui_resize != nullptr
           && hostResize->ui_resize (hostResize->handle, width, height) == 0;
}

void Lv2UiInstance::setOptions (const LV2_Options_Option* options)
{
    if (const auto scale = scaleAmong (options, scaleFactorKey, floatType, doubleType))
        window->setEditorScale ((float) *scale);
}

// The host's value of a parameter's port: hosts report every port when the
// editor opens, and whenever they change one (their own controls,
// automation, presets).
void Lv2UiInstance::portEvent (std::uint32_t port, std::uint32_t bufferSize, std::uint32_t format, const void* buffer)
{
    const auto index = Lv2Ports::parameterAt (port);
    if (! index || format != floatProtocol || bufferSize != sizeof (float) || buffer == nullptr)
        return;

    const auto hostValue = *static_cast<const float*> (buffer);
    auto* parameter = processor.parameters.getParameter (parameterTable[*index].id);
    if (parameter == nullptr || ! std::isfinite (hostValue))
        return;

    // The host may hold a value between the parameter's steps; it is in line
    // with the plug-in when it stands for the parameter's value.
    const auto normalised = parameter->convertTo0to1 (hostValue);
    if (juce::exactlyEqual (parameter->convertFrom0to1 (normalised), parameter->convertFrom0to1 (parameter->getValue())))
        return;

    if (instance.isNewsFromHost (*index, hostValue))
    {
        const ScopedHostChange fromHost (*this);
        parameter->setValueNotifyingHost (normalised);
    }
    else
    {
        changesForHost[*index] |= valueChanged;
    }
    sendChangesToHost();
}

void Lv2UiInstance::idle()
{
    messageLoop.dispatchPendingMessages();
    window->followHostWindow();
    {
        const ScopedHostChange fromHost (*this);
        instance.publishHostValues();
    }
    sendChangesToHost();
}

// UI thread. A change inside a gesture goes inside the host's touch, so that
// hosts that record automation while a control is touched record it.
void Lv2UiInstance::sendChangesToHost()
{
    for (size_t i = 0; i < changesForHost.size(); ++i)
    {
        const auto changes = changesForHost[i].exchange (0);
        const auto open = gestureOpen[i].load();

        if (((changes & gestureBegan) != 0 || open) && ! hostTouched[i])
            touchHost (i, true);
        if ((changes & valueChanged) != 0)
            writeToHost (i);
        if (! open && hostTouched[i])
            touchHost (i, false);
    }
}

void Lv2UiInstance::writeToHost (size_t parameterIndex)
{
    const auto* parameter = processor.parameters.getParameter (parameterTable[parameterIndex].id);
    if (parameter == nullptr)
        return;

    const auto value = parameter->convertFrom0to1 (parameter->getValue());
    write (controller, Lv2Ports::forParameter (parameterIndex), sizeof (value), floatProtocol, &value);
}

void Lv2UiInstance::touchHost (size_t parameterIndex, bool touching)
{
    hostTouched[parameterIndex] = touching;
    if (hostTouch != nullptr && hostTouch->touch != nullptr)
        hostTouch->touch (hostTouch->handle, Lv2Ports::forParameter (parameterIndex), touching);
}

//==============================================================================
// Any thread: the changes wait for the UI thread's next idle call.
bool Lv2UiInstance::isOwnParameter (int index) const noexcept
{
    return hostChanges.load() == 0 && index >= 0 && index < numParameters;
}

void Lv2UiInstance::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    if (isOwnParameter (index))
        changesForHost[(size_t) index] |= valueChanged;
}

void Lv2UiInstance::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (! isOwnParameter (index))
        return;
    gestureOpen[(size_t) index] = true;
    changesForHost[(size_t) index] |= gestureBegan;
}

void Lv2UiInstance::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (isOwnParameter (index))
        gestureOpen[(size_t) index] = false;
}
