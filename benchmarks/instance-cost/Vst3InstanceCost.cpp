/*
 * Times a VST 3 host's start-up with one bundle. It opens the Linux binary, enters the module,
 * finds the first audio-effect class, creates and initialises its component and controller, and
 * connects them. It also makes and drops an editor view, sets up processing and activates.
 * Instance keeps the interface pointers so takeDown can undo whatever was made; once the module
 * has been entered, a failure still reports the time spent, with an error.
 */
#include "Vst3InstanceCost.h"

#include "CostStopwatch.h"

// This file defines the interface identifiers it uses.
#define INIT_CLASS_IID
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/gui/iplugview.h>

#include <dlfcn.h>

#include <cstring>

using namespace Steinberg;

namespace
{
// <name>.vst3/Contents/x86_64-linux/<name>.so
std::string binaryOf (const std::string& bundle)
{
    // "/plugins/Echo.vst3" gives the name "Echo" and the binary
    // "/plugins/Echo.vst3/Contents/x86_64-linux/Echo.so"; a bundle with no slash is used whole.
    const auto slash = bundle.find_last_of ('/');
    auto name = bundle.substr (slash == std::string::npos ? 0 : slash + 1);
    name = name.substr (0, name.rfind (".vst3"));
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

// Gives null for a null object or any result but kResultOk, so callers check only the pointer.
template <typename Interface>
Interface* queryFrom (FUnknown* object)
{
    Interface* result = nullptr;
    if (object == nullptr || object->queryInterface (Interface::iid, (void**) &result) != kResultOk)
        return nullptr;
    return result;
}

struct Instance
{
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;

    // Deactivates first, then disconnects both ways and releases the connection points, then
    // terminates and releases the controller and finally the component; each step is skipped for a
    // pointer never set.
    void takeDown()
    {
        if (component != nullptr)
            component->setActive (false);
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }
};
} // namespace

InstanceCost Vst3InstanceCost::measure (const std::string& bundle)
{
    const CostStopwatch stopwatch;

    auto* module = dlopen (binaryOf (bundle).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return { 0, 0, 0, dlerror() };

    using ModuleEntry = bool (*) (void*);
    using ModuleExit = bool (*)();
    const auto enter = reinterpret_cast<ModuleEntry> (dlsym (module, "ModuleEntry"));
    const auto leave = reinterpret_cast<ModuleExit> (dlsym (module, "ModuleExit"));
    const auto getFactory = reinterpret_cast<GetFactoryProc> (dlsym (module, "GetPluginFactory"));
    if (enter == nullptr || leave == nullptr || getFactory == nullptr || ! enter (module))
        return { 0, 0, 0, "not a VST 3 module" };

    auto* factory = getFactory();
    TUID componentClass {};
    bool found = false;
    // Stops at the first class in the audio-effect category, copying its class ID out because info
    // is local to the loop body.
    for (int32 i = 0; factory != nullptr && i < factory->countClasses() && ! found; ++i)
    {
        PClassInfo info;
        found = factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0;
        if (found)
            std::memcpy (componentClass, info.cid, sizeof (TUID));
    }

    Instance instance;
    TUID controllerClass {};
    // The && chain stops at the first failed step, leaving the later pointers null for takeDown.
    const bool made = found
                      && factory->createInstance (componentClass, Vst::IComponent::iid, (void**) &instance.component) == kResultOk
                      && instance.component->initialize (nullptr) == kResultOk
                      && instance.component->getControllerClassId (controllerClass) == kResultOk
                      && factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &instance.controller) == kResultOk
                      && instance.controller->initialize (nullptr) == kResultOk;
    if (made)
    {
        // Connects only when both sides expose the connection interface.
        instance.componentPoint = queryFrom<Vst::IConnectionPoint> (instance.component);
        instance.controllerPoint = queryFrom<Vst::IConnectionPoint> (instance.controller);
        if (instance.componentPoint != nullptr && instance.controllerPoint != nullptr)
        {
            instance.componentPoint->connect (instance.controllerPoint);
            instance.controllerPoint->connect (instance.componentPoint);
        }
    }

    // Ardour learns whether a plug-in has an editor by making its view and
    // letting it go again, for every instance it adds.
    if (made)
        if (auto* view = instance.controller->createView (Vst::ViewType::kEditor))
        {
            view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID);
            view->release();
        }

    // A second reference from queryInterface, so it is released on its own below.
    auto* processor = made ? queryFrom<Vst::IAudioProcessor> (instance.component) : nullptr;
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, (int32) preparedBlockSize, preparedSampleRate };
    const bool prepared = processor != nullptr && processor->setupProcessing (setup) == kResultOk
                          && instance.component->setActive (true) == kResultOk;

    // A failed preparation still returns the time measured, with the error set.
    auto cost = stopwatch.stop();
    if (! prepared)
        cost.error = "the plug-in was not created, initialised and activated";

    if (processor != nullptr)
        processor->release();
    instance.takeDown();
    if (factory != nullptr)
        factory->release();
    // Runs after every object from the module is released and before dlclose, pairing with the
    // successful ModuleEntry.
    leave();
    dlclose (module);
    return cost;
}
