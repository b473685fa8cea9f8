// The adapter driven in this process, where the test can act as the editor
// does on the processor: edits reach the host as output events, processing
// allocates nothing, and the editor window follows the editor's size.

#include "AllocationCounting.h"
#include "ClapPluginInstance.h"
#include "ClapTestSupport.h"
#include "PresetLibrary.h"
#include "abi/ClapPresetDiscovery.h"
#include "TestXParentWindow.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <functional>

namespace
{
const char* const noFeatures[] { nullptr };
const clap::plugin_descriptor testDescriptor { clap::abiVersion, "test", "test", "", "", "", "", "", "", noFeatures };

struct InProcessPlugin
{
    explicit InProcessPlugin (TestClapHost::Offers offers = {}) : host (offers)
    {
        plugin = ClapPluginInstance::create (host.host, testDescriptor);
        plugin->init (plugin);
        plugin->on_main_thread (plugin);
        processor = ClapPluginInstance::getProcessor (*plugin);
        params = extensionOf<clap::plugin_params> (*plugin, clap::extParams);
    }

    ~InProcessPlugin()
    {
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }

    juce::RangedAudioParameter& parameter (const char* id)
    {
        return *static_cast<LumaireVerbProcessor*> (processor)->parameters.getParameter (id);
    }

    std::vector<OutputEvent> flush()
    {
        TestInputEvents in;
        TestOutputEvents out;
        params->flush (plugin, in.get(), out.get());
        return out.events;
    }

    TestClapHost host;
    const clap::plugin* plugin = nullptr;
    juce::AudioProcessor* processor = nullptr;
    const clap::plugin_params* params = nullptr;
};

OutputEvent begin (const char* id) { return { clap::EVENT_PARAM_GESTURE_BEGIN, ClapParameterMap::idFor (id), 0.0, clap::EVENT_IS_LIVE }; }
OutputEvent end (const char* id) { return { clap::EVENT_PARAM_GESTURE_END, ClapParameterMap::idFor (id), 0.0, clap::EVENT_IS_LIVE }; }
OutputEvent value (const char* id, double v) { return { clap::EVENT_PARAM_VALUE, ClapParameterMap::idFor (id), v, clap::EVENT_IS_LIVE }; }

void expectEvents (const std::vector<OutputEvent>& actual, const std::vector<OutputEvent>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (actual[i].type, expected[i].type) << i;
        EXPECT_EQ (actual[i].id, expected[i].id) << i;
        EXPECT_EQ (actual[i].value, expected[i].value) << i;
        EXPECT_EQ (actual[i].flags, expected[i].flags) << i;
    }
}
} // namespace

// A knob drag comes with its own gesture; a preset load or any other change
// without one is wrapped in a gesture of its own.
TEST (ClapAdapter, EditsReachTheHostWithGestures)
{
    InProcessPlugin hosted;
    auto& decay = hosted.parameter ("reverbDecay");
    auto& width = hosted.parameter ("width");

    decay.beginChangeGesture();
    decay.setValueNotifyingHost (0.2f);
    decay.setValueNotifyingHost (0.3f);
    decay.endChangeGesture();
    width.setValueNotifyingHost (0.0f);
    EXPECT_GT (hosted.host.flushRequests, 0) << "not processing: the host is asked to flush";

    expectEvents (hosted.flush(), { begin ("reverbDecay"), value ("reverbDecay", 20.0), value ("reverbDecay", 30.0), end ("reverbDecay"),
                                    begin ("width"), value ("width", -150.0), end ("width") });
    EXPECT_TRUE (hosted.flush().empty());
}

TEST (ClapAdapter, ProcessingCarriesEditsWithoutFlushRequests)
{
    InProcessPlugin hosted;
    hosted.plugin->activate (hosted.plugin, 44100.0, 1, 256);
    hosted.plugin->start_processing (hosted.plugin);
    const auto requestsBefore = hosted.host.flushRequests;

    hosted.parameter ("reverbType").setValueNotifyingHost (1.0f);

    TestInputEvents in;
    TestOutputEvents out;
    auto signal = StereoSignal::noise (0, 1);
    processThrough (*hosted.plugin, signal, 0, 0, in, out, true);
    expectEvents (out.events, { begin ("reverbType"), value ("reverbType", 2.0), end ("reverbType") });
    EXPECT_EQ (hosted.host.flushRequests, requestsBefore);
}

// What the host set itself, through events or a state, is not sent back. A
// loaded state's values are announced by a rescan from the main-thread
// callback the load asks for, once the host has finished loading: Qtractor,
// told inside the load, takes a just-opened session for changed.
TEST (ClapAdapter, HostChangesAreNotEchoed)
{
    InProcessPlugin hosted;
    TestInputEvents in;
    TestOutputEvents out;
    fillEvents (in, { { 0, "chorusLevel", 10.0 } });
    hosted.params->flush (hosted.plugin, in.get(), out.get());
    EXPECT_TRUE (out.events.empty());
    EXPECT_EQ (hosted.processor->getParameters()[0]->getValue(), 0.1f);

    LumaireVerbProcessor other;
    other.parameters.getParameter ("delayMix")->setValueNotifyingHost (0.9f);
    TestInputStream stream (blobOf (other), 4096);
    const auto callbacksBefore = hosted.host.callbackRequests;
    ASSERT_TRUE (extensionOf<clap::plugin_state> (*hosted.plugin, clap::extState)->load (hosted.plugin, stream.get()));
    EXPECT_TRUE (hosted.flush().empty());
    EXPECT_EQ (hosted.host.valueRescans, 0);
    EXPECT_GT (hosted.host.callbackRequests, callbacksBefore);
    hosted.plugin->on_main_thread (hosted.plugin);
    EXPECT_EQ (hosted.host.valueRescans, 1);
    hosted.plugin->on_main_thread (hosted.plugin);
    EXPECT_EQ (hosted.host.valueRescans, 1);
}

// A host value applied on the audio thread reaches the editor's controls (the
// parameter's listeners) through the main-thread callback, not before.
TEST (ClapAdapter, HostValuesReachParameterListenersOnTheMainThread)
{
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float v) override { values.push_back (v); }
        void parameterGestureChanged (int, bool) override {}
        std::vector<float> values;
    } recorder;

    InProcessPlugin hosted;
    hosted.plugin->activate (hosted.plugin, 44100.0, 1, 64);
    hosted.plugin->start_processing (hosted.plugin);
    auto& mix = hosted.parameter ("reverbMix");
    mix.addListener (&recorder);

    TestInputEvents in;
    TestOutputEvents out;
    fillEvents (in, { { 5, "reverbMix", 25.0 } });
    auto signal = StereoSignal::noise (64, 2);
    processThrough (*hosted.plugin, signal, 0, 64, in, out, true);
    EXPECT_TRUE (recorder.values.empty());

    hosted.plugin->on_main_thread (hosted.plugin);
    EXPECT_EQ (recorder.values, std::vector<float> { 0.25f });
    EXPECT_TRUE (hosted.flush().empty());
    mix.removeListener (&recorder);
}

TEST (ClapAdapter, ProcessAllocatesNothing)
{
    InProcessPlugin hosted;
    hosted.plugin->activate (hosted.plugin, 96000.0, 1, 512);
    hosted.plugin->start_processing (hosted.plugin);

    TestInputEvents in;
    TestOutputEvents out;
    auto signal = StereoSignal::noise (512 * 20, 3);
    for (int block = 0; block < 20; ++block)
    {
        std::vector<HostValue> values;
        for (std::uint32_t i = 0; i < numParameters; ++i)
            values.push_back ({ i * 30, parameterTable[i].id, parameterTable[(i + (std::uint32_t) block) % numParameters].defaultValue });
        fillEvents (in, values);
        hosted.parameter ("highPass").setValueNotifyingHost ((float) (block % 4) / 4.0f);

        const BlockCall call (signal, (size_t) block * 512, 512, in, out, block % 2 == 0);
        AllocationCounting::watching = true;
        call.run (*hosted.plugin);
        AllocationCounting::watching = false;
    }
    EXPECT_EQ (AllocationCounting::count.load(), 0);
    EXPECT_FALSE (out.events.empty());
}

//==============================================================================
// Needs an X display; the test suite runs it under a virtual one.
// What the host's preset browser loads is what the preset column then
// highlights: a preset by its name, a file of the column's folder as its
// row; a file from elsewhere, or a state the host loads, only as settings
// whose preset the column finds by their values.
TEST (ClapAdapter, HostPresetLoadsAreWhatThePresetColumnShows)
{
    InProcessPlugin hosted;
    auto& processor = *static_cast<LumaireVerbProcessor*> (hosted.processor);
    const auto* presetLoad = extensionOf<clap::plugin_preset_load> (*hosted.plugin, clap::extPresetLoad);
    const auto* state = extensionOf<clap::plugin_state> (*hosted.plugin, clap::extState);
    ASSERT_NE (presetLoad, nullptr);

    const PresetLibrary library;
    ASSERT_EQ (library.saveUserPreset (processor.parameters, "Host Loaded"), PresetLibrary::SaveResult::saved);
    const auto userFile = library.getFolder().getChildFile ("Host Loaded.preset").getFullPathName().toStdString();
    const auto factoryFile = library.getFolder().getChildFile ("Sheltering Sky.vstpreset").getFullPathName().toStdString();
    const auto elsewhere = juce::File::createTempFile (".preset");
    ASSERT_TRUE (library.getFolder().getChildFile ("Host Loaded.preset").copyFileTo (elsewhere));
    const auto elsewherePath = elsewhere.getFullPathName().toStdString();

    using Kind = LoadedPreset::State::Kind;
    const struct
    {
        const char* what;
        std::function<bool()> load;
        Kind kind;
        LoadedPreset::Preset preset;
    } cases[] = {
        { "a factory preset by name",
          [&] { return presetLoad->from_location (hosted.plugin, clap::PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "Long Verb"); },
          Kind::preset, { "Long Verb", true } },
        { "a factory preset's file",
          [&] { return presetLoad->from_location (hosted.plugin, clap::PRESET_DISCOVERY_LOCATION_FILE, factoryFile.c_str(), nullptr); },
          Kind::preset, { "Sheltering Sky", true } },
        { "a user preset's file",
          [&] { return presetLoad->from_location (hosted.plugin, clap::PRESET_DISCOVERY_LOCATION_FILE, userFile.c_str(), nullptr); },
          Kind::preset, { "Host Loaded", false } },
        { "a preset file from elsewhere",
          [&] { return presetLoad->from_location (hosted.plugin, clap::PRESET_DISCOVERY_LOCATION_FILE, elsewherePath.c_str(), nullptr); },
          Kind::settingsOnly, {} },
        { "a state",
          [&]
          {
              juce::MemoryBlock blob;
              processor.getStateInformation (blob);
              TestInputStream stream ({ static_cast<const char*> (blob.getData()), static_cast<const char*> (blob.getData()) + blob.getSize() }, 4096);
              return state->load (hosted.plugin, stream.get());
          },
          Kind::settingsOnly, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (c.load());
        const auto loaded = processor.getLoadedPreset().get();
        EXPECT_EQ (loaded.kind, c.kind);
        if (c.kind == Kind::preset)
            EXPECT_TRUE (loaded.preset == c.preset) << loaded.preset.name;
    }

    elsewhere.deleteFile();
    library.getFolder().getChildFile ("Host Loaded.preset").deleteFile();
}

TEST (ClapEditor, EmbedsTheEditorAndFollowsItsSize)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";

    TestXParentWindow parent (1600, 1000);
    ASSERT_TRUE (parent.isValid());

    InProcessPlugin hosted;
    const auto* gui = extensionOf<clap::plugin_gui> (*hosted.plugin, clap::extGui);
    ASSERT_NE (gui, nullptr);
    ASSERT_TRUE (gui->create (hosted.plugin, clap::windowApiX11, false));
    EXPECT_FALSE (gui->create (hosted.plugin, clap::windowApiX11, false)) << "one editor at a time";

    auto* editor = hosted.processor->getActiveEditor();
    ASSERT_NE (editor, nullptr);
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (hosted.plugin, &width, &height));
    EXPECT_EQ (width, (std::uint32_t) editor->getWidth());
    EXPECT_EQ (height, (std::uint32_t) editor->getHeight());

    ASSERT_TRUE (gui->set_scale (hosted.plugin, 2.0));
    ASSERT_TRUE (gui->get_size (hosted.plugin, &width, &height));
    EXPECT_EQ (width, 2u * (std::uint32_t) editor->getWidth());
    EXPECT_EQ (height, 2u * (std::uint32_t) editor->getHeight());
    EXPECT_TRUE (gui->set_size (hosted.plugin, width, height));
    EXPECT_FALSE (gui->set_size (hosted.plugin, width + 10, height));

    clap::window window {};
    window.api = clap::windowApiX11;
    window.x11 = parent.getWindow();
    ASSERT_TRUE (gui->set_parent (hosted.plugin, &window));
    EXPECT_TRUE (gui->show (hosted.plugin));
    EXPECT_TRUE (editor->isShowing());
    EXPECT_EQ (parent.countChildren(), 1);
    EXPECT_FALSE (hosted.host.descriptors.empty()) << "the display connection is watched through the host";

    for (const auto& [id, period] : hosted.host.timers)
        extensionOf<clap::plugin_timer_support> (*hosted.plugin, clap::extTimerSupport)->on_timer (hosted.plugin, id);

    // The editor changes its own size (its preset column, for one): the host
    // is asked for the new physical size.
    editor->setSize (editor->getWidth() + 200, editor->getHeight());
    ASSERT_FALSE (hosted.host.resizeRequests.empty());
    EXPECT_EQ (hosted.host.resizeRequests.back(), std::make_pair (2u * (std::uint32_t) editor->getWidth(), 2u * (std::uint32_t) editor->getHeight()));

    EXPECT_TRUE (gui->hide (hosted.plugin));
    EXPECT_FALSE (editor->isShowing());
    gui->destroy (hosted.plugin);
    EXPECT_EQ (hosted.processor->getActiveEditor(), nullptr);
    EXPECT_EQ (parent.countChildren(), 0);
}

// A host whose toolkit scales itself (Qtractor on a desktop at 200 %) makes
// its window twice the size the editor names: the editor sees that and names
// its size in the host's units from then on, so that the window is exactly
// the editor. A host that later counts physical pixels again is followed too.
TEST (ClapEditor, NamesItsSizeInTheUnitsTheHostsWindowShows)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";

    TestXParentWindow parent (100, 100);
    ASSERT_TRUE (parent.isValid());

    InProcessPlugin hosted;
    const auto* gui = extensionOf<clap::plugin_gui> (*hosted.plugin, clap::extGui);
    const auto* timer = extensionOf<clap::plugin_timer_support> (*hosted.plugin, clap::extTimerSupport);
    ASSERT_TRUE (gui->create (hosted.plugin, clap::windowApiX11, false));
    auto* editor = hosted.processor->getActiveEditor();
    const auto physicalWidth = (std::uint32_t) editor->getScreenBounds().getWidth();
    const auto physicalHeight = (std::uint32_t) editor->getScreenBounds().getHeight();

    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (hosted.plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (physicalWidth, physicalHeight)) << "physical pixels, as X11 has it";
    parent.resize (2 * (int) width, 2 * (int) height);

    clap::window window {};
    window.api = clap::windowApiX11;
    window.x11 = parent.getWindow();
    ASSERT_TRUE (gui->set_parent (hosted.plugin, &window));
    ASSERT_TRUE (gui->show (hosted.plugin));

    // The host's timer runs the window; its answer settles over a few ticks.
    const auto runTimersUntilAResizeRequest = [&]
    {
        const auto before = hosted.host.resizeRequests.size();
        for (int tick = 0; tick < 100 && hosted.host.resizeRequests.size() == before; ++tick)
        {
            for (const auto& [id, period] : hosted.host.timers)
                timer->on_timer (hosted.plugin, id);
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return hosted.host.resizeRequests.size() > before;
    };

    ASSERT_TRUE (runTimersUntilAResizeRequest());
    EXPECT_EQ (hosted.host.resizeRequests.back(), std::make_pair (physicalWidth / 2, physicalHeight / 2));
    ASSERT_TRUE (gui->get_size (hosted.plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (physicalWidth / 2, physicalHeight / 2));
    EXPECT_EQ (editor->getScreenBounds().getWidth(), (int) physicalWidth) << "the editor itself keeps its size";

    // The window made of the new size is exactly the editor: nothing more to ask.
    parent.resize ((int) physicalWidth, (int) physicalHeight);
    EXPECT_FALSE (runTimersUntilAResizeRequest());

    // A host that takes the numbers as physical pixels after all.
    ASSERT_TRUE (gui->get_size (hosted.plugin, &width, &height));
    parent.resize ((int) width, (int) height);
    ASSERT_TRUE (runTimersUntilAResizeRequest());
    EXPECT_EQ (hosted.host.resizeRequests.back(), std::make_pair (physicalWidth, physicalHeight));

    gui->destroy (hosted.plugin);
}
