// Loads the built CLAP module with dlopen and drives it as a host does:
// entry and factory, instances, parameters, processing, state.

#include "ClapTestSupport.h"
#include "PresetLibrary.h"
#include "ProcessStartWatch.h"
#include "ProcessorHarness.h"
#include "TestPresetIndexer.h"
#include "VstPresetFile.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The one plug-in id the factory accepts. The tests ask for it on create, expect it back in the
// descriptor, and expect preset metadata to name it under the "clap" ABI.
constexpr const char* pluginId = "com.farrowgate.lumaire-verb";

// The module stays loaded, and initialised once, for the whole program.
class ClapModuleEnvironment : public testing::Environment
{
public:
    // The first call builds the environment: it loads the module and runs one init, then registers
    // with googletest, which takes ownership. The function-local static makes this happen once,
    // however many tests call it. Every later call returns the same entry, so each test shares one
    // loaded module and one outstanding init.
    static const clap::plugin_entry& entry()
    {
        static ClapModuleEnvironment* loaded = [] {
            auto* environment = new ClapModuleEnvironment();
            testing::AddGlobalTestEnvironment (environment);
            return environment;
        }();
        // The constructor throws rather than leaving this null, so the dereference only runs on a
        // loaded, initialised entry.
        return *loaded->moduleEntry;
    }

    // The factory is looked up on each call and cast without a null check. The descriptor tests
    // then confirm it is there.
    static const clap::plugin_factory& factory()
    {
        return *static_cast<const clap::plugin_factory*> (entry().get_factory (clap::pluginFactoryId));
    }

    // Runs after all tests. It balances the single init done in the constructor and then unloads
    // the library. Any init a test adds must be matched by that test's own deinit, or the count
    // stays above zero here.
    void TearDown() override
    {
        moduleEntry->deinit();
        dlclose (handle);
    }

private:
    // Private, so only entry() can create the one instance.
    ClapModuleEnvironment()
    {
        // RTLD_NOW resolves every symbol at load, so a missing symbol fails here and not mid-test.
        // RTLD_LOCAL keeps the module's symbols out of the global namespace, as a host loading
        // several modules would.
        handle = dlopen (LUMAIRE_CLAP_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error (dlerror());
        // If dlsym finds no symbol, the result is null. Because of the short-circuit, init is only
        // called on a non-null entry, with the module path as its argument.
        moduleEntry = static_cast<const clap::plugin_entry*> (dlsym (handle, "clap_entry"));
        if (moduleEntry == nullptr || ! moduleEntry->init (LUMAIRE_CLAP_MODULE))
            throw std::runtime_error ("no usable clap_entry");
    }

    // Owned by this object: closed once in TearDown.
    void* handle = nullptr;
    const clap::plugin_entry* moduleEntry = nullptr;
};

// One instance, initialised and given its main-thread callback as a host
// does right after init.
struct LoadedClapPlugin
{
    // The offers choose which host extensions TestClapHost exposes. The default offers everything,
    // and EditorNeedsTheHostsTimers turns timers off. Any failure to create or initialise throws,
    // so a half-made instance never reaches a test body.
    explicit LoadedClapPlugin (TestClapHost::Offers offers = {}) : host (offers)
    {
        const auto& factory = ClapModuleEnvironment::factory();
        plugin = factory.create_plugin (&factory, &host.host, pluginId);
        if (plugin == nullptr || ! plugin->init (plugin))
            throw std::runtime_error ("the plug-in does not initialise");
        // Called once right after init, as a host does. The editor test relies on the timer being
        // registered from this callback.
        plugin->on_main_thread (plugin);
        // Both extension pointers are taken once and used without null checks by value(), save()
        // and the state tests.
        params = extensionOf<clap::plugin_params> (*plugin, clap::extParams);
        state = extensionOf<clap::plugin_state> (*plugin, clap::extState);
    }

    // Deactivates even when activate was never called, then destroys. The plug-in has to accept a
    // deactivate while inactive.
    ~LoadedClapPlugin()
    {
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }

    // ASSERT_* may only be used in a void function. A failure returns from activate alone, and the
    // calling test carries on marked as failed. The minimum frame count is 1 and the maximum is
    // maxFrames. Tests call this a second time to re-prepare at another rate.
    void activate (double rate = 44100.0, std::uint32_t maxFrames = 1024)
    {
        ASSERT_TRUE (plugin->activate (plugin, rate, 1, maxFrames));
        ASSERT_TRUE (plugin->start_processing (plugin));
    }

    // ClapParameterMap::idFor turns the processor's string id into the numeric id the host uses.
    // If get_value fails, the sentinel is returned unchanged and the EXPECT records the failure.
    double value (const char* parameterId) const
    {
        double v = -1.0e9;
        EXPECT_TRUE (params->get_value (plugin, ClapParameterMap::idFor (parameterId), &v));
        return v;
    }

    // Returns everything the plug-in wrote to the stream, so any bytes after the blob (such as the
    // bypass mark) are included in comparisons.
    std::vector<char> save() const
    {
        TestOutputStream stream;
        EXPECT_TRUE (state->save (plugin, stream.get()));
        return stream.bytes;
    }

    TestClapHost host;
    const clap::plugin* plugin = nullptr;
    const clap::plugin_params* params = nullptr;
    const clap::plugin_state* state = nullptr;
};

// A factory preset file's state blob and everything after it in the file
// (the VST 3 wrapper's data, the chunk list): a state with bytes after the
// blob, as a VST 3 host hands the component state over.
std::vector<char> stateFromFactoryPreset (const char* fileName)
{
    juce::MemoryBlock preset;
    // If the file cannot be read, the block stays empty and the search below finds nothing to
    // match.
    juce::File (LUMAIRE_RESOURCES_DIR).getChildFile (fileName).loadFileAsData (preset);
    const auto blob = VstPresetFile::stateBlob (preset.getData(), preset.getSize());
    const auto* bytes = static_cast<const char*> (preset.getData());
    const auto* end = bytes + preset.getSize();
    const auto* blobBytes = static_cast<const char*> (blob.getData());
    // std::search finds where the blob starts inside the file. The returned range runs from there
    // to the end of the file, so it keeps the trailing wrapper data. If the blob is not found, the
    // range starts at end and is empty.
    return { std::search (bytes, end, blobBytes, blobBytes + blob.getSize()), end };
}
} // namespace

//==============================================================================
TEST (ClapModule, EntryFactoryAndDescriptor)
{
    // The module's entry must report the CLAP version these headers define, and it must return
    // null for an unknown factory id and for a null id.
    const auto& entry = ClapModuleEnvironment::entry();
    EXPECT_EQ (entry.clap_version.major, 1u);
    EXPECT_EQ (entry.clap_version.minor, 2u);
    EXPECT_EQ (entry.clap_version.revision, 7u);
    EXPECT_EQ (entry.get_factory ("clap.preset-discovery-factory/3"), nullptr);
    EXPECT_EQ (entry.get_factory (nullptr), nullptr);

    const auto& factory = ClapModuleEnvironment::factory();
    // Exactly one plug-in. Index 1 is already past the end and must give null, not a stale
    // descriptor.
    ASSERT_EQ (factory.get_plugin_count (&factory), 1u);
    EXPECT_EQ (factory.get_plugin_descriptor (&factory, 1), nullptr);

    const auto* d = factory.get_plugin_descriptor (&factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->clap_version.major, 1u);
    EXPECT_EQ (d->clap_version.minor, 2u);
    EXPECT_EQ (d->clap_version.revision, 7u);
    EXPECT_STREQ (d->id, pluginId);
    EXPECT_STREQ (d->name, "Lumaire Verb");
    EXPECT_STREQ (d->vendor, "Farrowgate Plugins");
    EXPECT_STREQ (d->url, "");
    EXPECT_STREQ (d->manual_url, "https://farrowgate.com");
    EXPECT_STREQ (d->support_url, "https://farrowgate.com");
    EXPECT_STREQ (d->version, "1.0.0");
    EXPECT_STREQ (d->description, "Lumaire Verb");
    // The features list is null-terminated. One feature followed by null means the effect claims
    // only one category.
    ASSERT_NE (d->features, nullptr);
    EXPECT_STREQ (d->features[0], "audio-effect");
    EXPECT_EQ (d->features[1], nullptr);

    TestClapHost host;
    // The id must match exactly: a longer id that starts with the real one, and an empty id, both
    // get null.
    EXPECT_EQ (factory.create_plugin (&factory, &host.host, "com.farrowgate.lumaire-verb2"), nullptr);
    EXPECT_EQ (factory.create_plugin (&factory, &host.host, ""), nullptr);
}

// The framework lives from the first init to the matching deinit; repeated
// init/deinit pairs are counted, and the module comes back after a full
// shutdown.
TEST (ClapModule, InitAndDeinitAreCounted)
{
    // The environment already holds one init when this runs, so the counts below start at one.
    const auto& entry = ClapModuleEnvironment::entry();
    const auto& factory = ClapModuleEnvironment::factory();
    TestClapHost host;

    // Creates, initialises and destroys an instance. The result shows whether the framework is
    // still up: once the count reaches zero, create or init must fail.
    const auto canCreate = [&]
    {
        const auto* plugin = factory.create_plugin (&factory, &host.host, pluginId);
        if (plugin == nullptr)
            return false;
        const bool ok = plugin->init (plugin);
        plugin->destroy (plugin);
        return ok;
    };

    // Trace of the count: the environment's 1, plus two inits makes 3, and two deinits bring it
    // back to 1, so creation still works.
    ASSERT_TRUE (entry.init (LUMAIRE_CLAP_MODULE));
    ASSERT_TRUE (entry.init (LUMAIRE_CLAP_MODULE));
    entry.deinit();
    entry.deinit();
    EXPECT_TRUE (canCreate()) << "still initialised once";

    // This deinit takes the count from 1 to 0 and shuts the framework down.
    entry.deinit();
    EXPECT_FALSE (canCreate()) << "no plug-in after the last deinit";
    // Deinit at zero must not underflow the count, or the next init would leave it at zero.
    entry.deinit(); // one too many: ignored

    // The count is back to 1. That balances the environment's TearDown deinit, so the module ends
    // the run fully shut down.
    ASSERT_TRUE (entry.init (LUMAIRE_CLAP_MODULE));
    EXPECT_TRUE (canCreate());
}

// A host that loads the module and makes an instance ready to play sees no
// process started: a session of many instances pays for none, and the
// framework asks the desktop nothing until an editor needs it.
TEST (ClapModule, LoadingAndPreparingAnInstanceStartsNoProcess)
{
    // Counts the child processes started while it is alive. Two activated instances must leave
    // that count at zero.
    const ProcessStartWatch watch;
    LoadedClapPlugin hosted;
    hosted.activate();
    LoadedClapPlugin second;
    second.activate();
    EXPECT_EQ (watch.processesStarted(), 0);
}

TEST (ClapModule, PortsLatencyAndTail)
{
    LoadedClapPlugin hosted;
    const auto& plugin = *hosted.plugin;

    const auto* ports = extensionOf<clap::plugin_audio_ports> (plugin, clap::extAudioPorts);
    ASSERT_NE (ports, nullptr);
    // Checks the input and output sides the same way: one stereo main port each, and no port at
    // index 1.
    for (const bool isInput : { true, false })
    {
        ASSERT_EQ (ports->count (&plugin, isInput), 1u);
        clap::audio_port_info info {};
        ASSERT_TRUE (ports->get (&plugin, 0, isInput, &info));
        EXPECT_EQ (info.channel_count, 2u);
        EXPECT_STREQ (info.port_type, clap::portStereo);
        EXPECT_EQ (info.flags, (std::uint32_t) clap::AUDIO_PORT_IS_MAIN);
        EXPECT_STREQ (info.name, isInput ? "Input" : "Output");
        EXPECT_FALSE (ports->get (&plugin, 1, isInput, &info));
    }
    clap::audio_port_info in {}, out {};
    ports->get (&plugin, 0, true, &in);
    ports->get (&plugin, 0, false, &out);
    // Each port names the other as its in-place partner, which lets a host process in place with
    // one buffer.
    EXPECT_EQ (in.in_place_pair, out.id);
    EXPECT_EQ (out.in_place_pair, in.id);

    const auto* notePorts = extensionOf<clap::plugin_note_ports> (plugin, clap::extNotePorts);
    ASSERT_NE (notePorts, nullptr);
    EXPECT_EQ (notePorts->count (&plugin, true), 0u);
    EXPECT_EQ (notePorts->count (&plugin, false), 0u);

    // The latency extension is dereferenced without a null check, and the test expects no latency.
    EXPECT_EQ (extensionOf<clap::plugin_latency> (plugin, clap::extLatency)->get (&plugin), 0u);

    // Re-activates at a new rate before reading the tail, because the tail in samples depends on
    // the rate.
    hosted.activate (48000.0, 512);
    const auto* tail = extensionOf<clap::plugin_tail> (plugin, clap::extTail);
    ASSERT_NE (tail, nullptr);
    LumaireVerbProcessor reference;
    // The expected tail is the processor's own tail in seconds at this rate, times the rate,
    // rounded up. For example, 2.5 s at 48000 Hz gives 120000 samples.
    EXPECT_EQ (tail->get (&plugin), (std::uint32_t) std::ceil (reference.getTailLengthSecondsAt (48000.0) * 48000.0));
    EXPECT_EQ (extensionOf<void> (plugin, "clap.unknown"), nullptr);
}

// The tail may follow the settings: whenever a block leaves it different from
// what the host was last told, the host hears of it once.
TEST (ClapModule, TellsTheHostWhenTheTailChanges)
{
    LoadedClapPlugin hosted;
    hosted.activate();
    const auto* tail = extensionOf<clap::plugin_tail> (*hosted.plugin, clap::extTail);
    // The same 256-frame signal is run again for each change, so only the parameter change can
    // move the tail.
    auto signal = StereoSignal::noise (256, 1);
    TestInputEvents in;
    TestOutputEvents out;

    // Each HostValue is a frame offset, a parameter id and a value. Some changes move the tail and
    // some may not, so both branches of the check below are exercised.
    for (const auto& change : { HostValue { 0, "reverbDecay", 100.0 }, HostValue { 10, "reverbSize", 0.0 },
                                HostValue { 0, "reverbType", 2.0 }, HostValue { 5, "delayFeedback", 95.0 } })
    {
        const auto before = tail->get (hosted.plugin);
        const auto changesBefore = hosted.host.tailChanges;
        fillEvents (in, { change });
        processThrough (*hosted.plugin, signal, 0, 256, in, out, true);
        const auto after = tail->get (hosted.plugin);
        // The host's counter must go up by exactly 1 when the tail moved and stay the same when it
        // did not. A repeated or missing notice fails here.
        EXPECT_EQ (hosted.host.tailChanges - changesBefore, after != before ? 1 : 0) << change.parameterId;
    }
}

TEST (ClapModule, TwoInstancesAtOnce)
{
    LoadedClapPlugin first, second;
    first.activate();
    // The second instance gets another rate and block size at the same time, which catches any
    // state the two instances share.
    second.activate (96000.0, 64);

    TestInputEvents in;
    TestOutputEvents out;
    fillEvents (in, { { 0, "reverbType", 1.0 } });
    auto a = StereoSignal::noise (64, 2), b = a;
    EXPECT_EQ (processThrough (*first.plugin, a, 0, 64, in, out, true), clap::PROCESS_CONTINUE);
    // Cleared so that the second instance gets no events. Its reverbType must then stay at the
    // default while the first one moves to 1.
    in.clear();
    EXPECT_EQ (processThrough (*second.plugin, b, 0, 64, in, out, false), clap::PROCESS_CONTINUE);

    EXPECT_EQ (first.value ("reverbType"), 1.0);
    EXPECT_EQ (second.value ("reverbType"), 0.0);
}

//==============================================================================
TEST (ClapModule, DescribesTheFourteenParametersAndTheBypass)
{
    LoadedClapPlugin hosted;
    const auto& plugin = *hosted.plugin;
    // The processor's own parameters plus one more for the host's bypass.
    ASSERT_EQ (hosted.params->count (&plugin), (std::uint32_t) numParameters + 1);

    std::set<clap::id> ids;
    for (std::uint32_t i = 0; i < numParameters; ++i)
    {
        const auto& entry = parameterTable[i];
        clap::param_info info {};
        ASSERT_TRUE (hosted.params->get_info (&plugin, i, &info));
        // The CLAP ids are the same numbers the VST 3 build derives from the string ids, so both
        // formats name each parameter by the same id.
        EXPECT_EQ (info.id, juce::VST3ClientExtensions::convertJuceParameterId (entry.id, true)) << entry.id;
        EXPECT_STREQ (info.name, entry.name);
        EXPECT_STREQ (info.module, "");
        EXPECT_EQ (info.min_value, entry.minValue) << entry.id;
        EXPECT_EQ (info.max_value, entry.maxValue) << entry.id;
        EXPECT_EQ (info.default_value, entry.defaultValue) << entry.id;
        // A fresh instance must report each default through get_value as well as through get_info.
        EXPECT_EQ (hosted.value (entry.id), entry.defaultValue) << entry.id;
        // Choice parameters are also stepped and enum. Every other parameter is only automatable,
        // so none is marked stepped by mistake.
        const std::uint32_t expectedFlags = entry.isChoice ? clap::PARAM_IS_AUTOMATABLE | clap::PARAM_IS_STEPPED | clap::PARAM_IS_ENUM
                                                           : clap::PARAM_IS_AUTOMATABLE;
        EXPECT_EQ (info.flags, expectedFlags) << entry.id;
        ids.insert (info.id);
    }

    // After them the host's bypass, which a host shows as its own switch and
    // keeps with its session.
    clap::param_info bypass {};
    ASSERT_TRUE (hosted.params->get_info (&plugin, numParameters, &bypass));
    EXPECT_EQ (bypass.flags, clap::PARAM_IS_STEPPED | clap::PARAM_IS_BYPASS);
    EXPECT_EQ (bypass.min_value, 0.0);
    EXPECT_EQ (bypass.max_value, 1.0);
    EXPECT_EQ (bypass.default_value, 0.0);
    ids.insert (bypass.id);
    // A set of numParameters + 1 ids proves that every id, bypass included, is distinct. The next
    // check proves none is the invalid id.
    EXPECT_EQ (ids.size(), (size_t) numParameters + 1);
    EXPECT_EQ (ids.count (clap::invalidId), 0u);

    clap::param_info info {};
    // The index just past the bypass must be refused, and so must an id that no parameter has.
    EXPECT_FALSE (hosted.params->get_info (&plugin, numParameters + 1, &info));
    double value = 0.0;
    EXPECT_FALSE (hosted.params->get_value (&plugin, 12345, &value));
}

// A controller gets one page of eight of the plug-in's own parameters, by
// the ids the params extension gives them; hosts from before the extension
// was final find it under its draft id.
TEST (ClapModule, OneRemoteControlsPageOfEightParameters)
{
    LoadedClapPlugin hosted;
    const auto& plugin = *hosted.plugin;
    std::map<clap::id, std::string> names;
    // Builds a map from id to name over all parameters, bypass included, so that the page's ids
    // can be shown as names.
    for (std::uint32_t i = 0; i < hosted.params->count (&plugin); ++i)
    {
        clap::param_info info {};
        ASSERT_TRUE (hosted.params->get_info (&plugin, i, &info));
        names[info.id] = info.name;
    }

    // The final and draft extension ids must both return a working extension with the same single
    // page.
    for (const char* id : { clap::extRemoteControls, clap::extRemoteControlsDraft })
    {
        const auto* controls = extensionOf<clap::plugin_remote_controls> (plugin, id);
        ASSERT_NE (controls, nullptr) << id;
        ASSERT_EQ (controls->count (&plugin), 1u);

        clap::remote_controls_page page {};
        ASSERT_TRUE (controls->get (&plugin, 0, &page));
        EXPECT_STREQ (page.section_name, "Main");
        EXPECT_STREQ (page.page_name, "Reverb");
        EXPECT_FALSE (page.is_for_preset);
        std::vector<std::string> mapped;
        for (clap::id paramId : page.param_ids)
            mapped.push_back (names.count (paramId) != 0 ? names[paramId] : "(no parameter)");
        EXPECT_EQ (mapped, (std::vector<std::string> { "Reverb Size (%)", "Reverb Decay (%)", "Reverb Dampen (%)",
                                                       "Pre-Delay (ms)", "Low-Pass (kHz)", "Width (%)",
                                                       "Reverb Mix (%)", "Delay Mix (%)" }));
        // Only page 0 exists, and a null page pointer must be refused rather than written through.
        EXPECT_FALSE (controls->get (&plugin, 1, &page));
        EXPECT_FALSE (controls->get (&plugin, 0, nullptr));
    }
}

TEST (ClapModule, ValueAndTextRoundTrip)
{
    LoadedClapPlugin hosted;
    const auto& plugin = *hosted.plugin;

    struct Case
    {
        const char* parameterId;
        double value;
        const char* text;
    };
    // Each case is a parameter id, a value and the text expected for it. The text shows the value
    // after the parameter applies its range and step. For example, delayTime 99 reads "100 ms" and
    // chorusLevel 45.4 reads "45%".
    const Case cases[] {
        { "delayTime", 375.0, "375 ms" },
        { "delayTime", 99.0, "100 ms" }, // clamped
        { "chorusLevel", 45.4, "45%" },  // snapped to the step
        { "width", -150.0, "-150%" },
        { "preDelay", 10.6, "10.6 ms" },
        { "highPass", 142.0, "140 Hz" },
        { "lowPass", 8.3, "8.3 kHz" },
        { "reverbType", 0.0, "Verbity2" },
        { "reverbType", 1.0, "Bloom" },
        { "reverbType", 2.0, "Dattorro" },
    };

    LumaireVerbProcessor reference;
    for (const auto& c : cases)
    {
        const auto id = ClapParameterMap::idFor (c.parameterId);
        // A 64-byte zeroed buffer, large enough for every expected text.
        char text[64] {};
        ASSERT_TRUE (hosted.params->value_to_text (&plugin, id, c.value, text, sizeof (text)));
        EXPECT_STREQ (text, c.text) << c.parameterId;

        // The text gives back the value as the parameter holds it.
        const auto* parameter = reference.parameters.getParameter (c.parameterId);
        double value = -1.0;
        ASSERT_TRUE (hosted.params->text_to_value (&plugin, id, text, &value)) << text;
        // The expected value passes through the parameter's 0-to-1 mapping and back, which applies
        // its clamping and snapping. The delayTime case of 99 therefore expects 100, matching its
        // text.
        EXPECT_EQ (value, parameter->convertFrom0to1 (parameter->convertTo0to1 ((float) c.value))) << c.parameterId;
    }

    char shortBuffer[4] {};
    // A 4-byte buffer holds three characters and the terminator. The text is cut to "375", and the
    // call still succeeds.
    EXPECT_TRUE (hosted.params->value_to_text (&plugin, ClapParameterMap::idFor ("delayTime"), 375.0, shortBuffer, sizeof (shortBuffer)));
    EXPECT_STREQ (shortBuffer, "375");

    double value = 0.0;
    // Text that does not parse, a choice name that does not exist, and an unknown id must each
    // make text_to_value fail.
    EXPECT_FALSE (hosted.params->text_to_value (&plugin, ClapParameterMap::idFor ("delayTime"), "fast", &value));
    EXPECT_FALSE (hosted.params->text_to_value (&plugin, ClapParameterMap::idFor ("reverbType"), "Hall", &value));
    EXPECT_FALSE (hosted.params->text_to_value (&plugin, 12345, "1", &value));
}

//==============================================================================
TEST (ClapModule, ParameterEventsTakeEffectAtTheirOffset)
{
    LoadedClapPlugin hosted;
    hosted.activate (48000.0, 512);
    LumaireVerbProcessor reference;
    // A processor prepared the same way, driven by hand with the same values, gives the exact
    // output the module must match.
    reference.prepareToPlay (48000.0, 512);

    // Offsets within the 512-frame block, including two values at frame 100 and one at the last
    // frame 511. The lowPass value at 9999 must take effect at the end of the block rather than be
    // dropped.
    const std::vector<HostValue> values {
        { 0, "reverbMix", 80.0 },   { 100, "delayMix", 70.0 }, { 100, "reverbType", 2.0 },
        { 300, "preDelay", 12.3 },  { 511, "width", -40.0 },   { 9999, "lowPass", 3.0 }, // past the end: applied at it
    };
    TestInputEvents in;
    fillEvents (in, values);
    // A gesture on width at frame 200 is mixed into the events. It must not disturb the output or
    // come back out as an event.
    in.addGesture (200, ClapParameterMap::idFor ("width"));
    TestOutputEvents out;

    // 1024 frames, played as two 512-frame blocks. The second block has no events, so it shows
    // that the values set in the first block persist.
    auto throughClap = StereoSignal::noise (1024, 3), byHand = throughClap;
    processThrough (*hosted.plugin, throughClap, 0, 512, in, out, true);
    processByHand (reference, byHand, 0, 512, values);
    in.clear();
    processThrough (*hosted.plugin, throughClap, 512, 512, in, out, false);
    processByHand (reference, byHand, 512, 512, {});

    EXPECT_TRUE (throughClap == byHand);
    EXPECT_TRUE (out.events.empty()) << "host values are not echoed";
    // After both blocks, each value read through the params extension must equal the processor's
    // raw parameter value.
    for (const auto& v : values)
        EXPECT_EQ (hosted.value (v.parameterId), reference.parameters.getRawParameterValue (v.parameterId)->load());
}

// Seconds of noise with changing block sizes (zero among them), in place and
// out of place, with automation: the same bits as the processor itself.
TEST (ClapModule, NoiseThroughTheModuleEqualsTheProcessor)
{
    constexpr double rate = 44100.0;
    constexpr std::uint32_t maxBlock = 1024;
    LoadedClapPlugin hosted;
    hosted.activate (rate, maxBlock);
    LumaireVerbProcessor reference;
    reference.prepareToPlay (rate, (int) maxBlock);

    // The sizes cycle in this order: 512, 0, 1, 333, 1024, 64, 777. One cycle covers 2711 frames,
    // so three seconds at 44100 Hz (132300 frames) takes many cycles and ends on a shortened
    // block.
    const std::uint32_t blockSizes[] { 512, 0, 1, 333, 1024, 64, 777 };
    const char* automated[] { "reverbDecay", "delayTime", "chorusEQ", "reverbType", "width" };
    auto throughClap = StereoSignal::noise ((size_t) (3 * rate), 4), byHand = throughClap;

    TestInputEvents in;
    TestOutputEvents out;
    size_t offset = 0;
    // The loop stops when the whole signal has been consumed. A block of zero frames moves offset
    // by nothing but still advances the block counter.
    for (int block = 0; offset < throughClap.left.size(); ++block)
    {
        // Each block is clipped to the frames left. At the end, a 1024-frame slot with 100 frames
        // remaining becomes a 100-frame block.
        const auto frames = (std::uint32_t) std::min<size_t> (blockSizes[block % 7], throughClap.left.size() - offset);
        std::vector<HostValue> values;
        // Automation lands mid-block. For example, block 2 is 1 frame long, so frames / 2 puts its
        // event at offset 0, and block % 3 gives the value 2.
        if (block % 5 == 2)
            values.push_back ({ frames / 2, automated[block % 5], (double) (block % 3) });
        // Every eleventh block also sets reverbDecay at a third of the way in. Block 0 is 512
        // frames, so the event lands at offset 170 with the value 0.
        if (block % 11 == 0)
            values.push_back ({ frames / 3, "reverbDecay", (double) (block % 101) });

        fillEvents (in, values);
        // The last argument alternates between true on even blocks and false on odd ones. The
        // module is therefore driven in both of processThrough's modes against the same reference.
        ASSERT_EQ (processThrough (*hosted.plugin, throughClap, offset, frames, in, out, block % 2 == 0), clap::PROCESS_CONTINUE);
        processByHand (reference, byHand, offset, frames, values);
        offset += frames;
    }

    EXPECT_TRUE (throughClap == byHand);
}

// The host's reset (on stop or relocation) clears the tail: what follows is
// exactly what a newly activated instance gives.
TEST (ClapModule, ResetSoundsLikeAFreshInstance)
{
    constexpr std::uint32_t block = 256;
    // All three settings apply at frame 0 of the first block, and only when withSettings is true.
    const std::vector<HostValue> settings { { 0, "reverbMix", 90.0 }, { 0, "delayTime", 100.0 }, { 0, "reverbSize", 40.0 } };
    TestInputEvents in;
    TestOutputEvents out;
    // Plays the whole signal in fixed 256-frame blocks. The signals here are always a whole number
    // of blocks long, so no block is ever shortened.
    const auto play = [&] (LoadedClapPlugin& hosted, StereoSignal& signal, bool withSettings)
    {
        for (size_t offset = 0; offset < signal.left.size(); offset += block)
        {
            fillEvents (in, offset == 0 && withSettings ? settings : std::vector<HostValue> {});
            ASSERT_EQ (processThrough (*hosted.plugin, signal, offset, block, in, out, false), clap::PROCESS_CONTINUE);
        }
    };
    const auto afterwards = StereoSignal::noise (40 * block, 8);

    LoadedClapPlugin used;
    used.activate (48000.0, block);
    auto before = StereoSignal::noise (40 * block, 7);
    play (used, before, true);
    // One block of silence played after the noise. Any non-zero sample proves the reverb or delay
    // was still ringing, otherwise the reset below would prove nothing.
    StereoSignal silence { std::vector<float> (block), std::vector<float> (block) };
    play (used, silence, false);
    ASSERT_TRUE (std::any_of (silence.left.begin(), silence.left.end(), [] (float x) { return x != 0.0f; }))
        << "a tail before the reset";

    // The reset happens while the instance is still active. Parameters set earlier must survive
    // it, because the next play sends no settings.
    used.plugin->reset (used.plugin);
    auto afterReset = afterwards;
    play (used, afterReset, false);

    // The reference is a new instance given the same settings and the same input. Reset must leave
    // exactly the audio state of a fresh instance, down to every sample.
    LoadedClapPlugin fresh;
    fresh.activate (48000.0, block);
    auto expected = afterwards;
    play (fresh, expected, true);
    EXPECT_TRUE (afterReset == expected);
}

TEST (ClapModule, RefusesToProcessWithoutStereoBuffersOrWhileInactive)
{
    LoadedClapPlugin hosted;
    auto signal = StereoSignal::noise (64, 5);
    TestInputEvents in;
    TestOutputEvents out;
    // Before activate, process must fail rather than touch unprepared buffers.
    EXPECT_EQ (processThrough (*hosted.plugin, signal, 0, 64, in, out, true), clap::PROCESS_ERROR);

    hosted.activate();
    float* channels[] = { signal.left.data() };
    // A single channel serves as both input and output. A stereo effect must refuse it after
    // activation rather than read a second channel that does not exist.
    clap::audio_buffer mono { channels, nullptr, 1, 0, 0 };
    clap::process data {};
    data.frames_count = 64;
    data.audio_inputs = &mono;
    data.audio_outputs = &mono;
    data.audio_inputs_count = data.audio_outputs_count = 1;
    data.in_events = in.get();
    data.out_events = out.get();
    EXPECT_EQ (hosted.plugin->process (hosted.plugin, &data), clap::PROCESS_ERROR);
}

//==============================================================================
TEST (ClapModule, SavedStateIsExactlyTheProcessorsBlob)
{
    LoadedClapPlugin hosted;
    LumaireVerbProcessor reference;
    // Before any change, the module saves exactly what the processor's own state call gives, byte
    // for byte.
    EXPECT_EQ (hosted.save(), blobOf (reference));

    // Values set while inactive through a flush, and while processing.
    const std::vector<HostValue> flushed { { 0, "reverbType", 2.0 }, { 0, "preDelay", 10.6 } };
    TestInputEvents in;
    TestOutputEvents out;
    fillEvents (in, flushed);
    // flush applies values while the instance is inactive, without processing audio. Flushed
    // values have to end up in the state just as processed ones do.
    hosted.params->flush (hosted.plugin, in.get(), out.get());

    hosted.activate();
    const std::vector<HostValue> processed { { 7, "width", -150.0 }, { 9, "reverbMix", 0.0 } };
    fillEvents (in, processed);
    auto signal = StereoSignal::noise (32, 6);
    processThrough (*hosted.plugin, signal, 0, 32, in, out, true);

    auto referenceSignal = StereoSignal::noise (32, 6);
    // Zero-frame calls only apply the values to the reference. The flushed values are applied
    // first, then the processed ones, in the order the module received them.
    processByHand (reference, referenceSignal, 0, 0, flushed);
    processByHand (reference, referenceSignal, 0, 0, processed);

    EXPECT_EQ (hosted.save(), blobOf (reference));
}

// The host's bypass is kept with the state while it is on (a mark after the
// blob, which the blob's own reading passes over), so that a host that keeps
// only the state finds its switch as it left it; off, the state is the blob.
TEST (ClapModule, TheBypassTravelsWithTheStateWhileOn)
{
    LoadedClapPlugin hosted;
    LumaireVerbProcessor reference;
    TestInputEvents in;
    TestOutputEvents out;
    // Bypass is set through a flush with no audio. The id "bypass" maps to the host's bypass
    // parameter.
    fillEvents (in, { { 0, "bypass", 1.0 } });
    hosted.params->flush (hosted.plugin, in.get(), out.get());
    EXPECT_EQ (hosted.value ("bypass"), 1.0);

    auto bypassedState = blobOf (reference);
    // The expected state is the unchanged blob followed by the eight bytes of the mark. The blob
    // reader ignores them, as the comment above describes.
    for (char c : std::string ("bypassed"))
        bypassedState.push_back (c);
    const auto saved = hosted.save();
    EXPECT_EQ (saved, bypassedState);

    LoadedClapPlugin reopened;
    // The saved bytes are handed over in 4096-byte reads, so the small state arrives in one piece.
    TestInputStream stream (saved, 4096);
    ASSERT_TRUE (reopened.state->load (reopened.plugin, stream.get()));
    EXPECT_EQ (reopened.value ("bypass"), 1.0);
    // A state loaded with the mark saves back the same bytes, so the switch survives a second
    // round trip.
    EXPECT_EQ (reopened.save(), saved);

    fillEvents (in, { { 0, "bypass", 0.0 } });
    reopened.params->flush (reopened.plugin, in.get(), out.get());
    // With bypass off again, the mark is gone and the state is the bare blob.
    EXPECT_EQ (reopened.save(), blobOf (reference));
}

// What the VST 3 module saves (a factory preset holds its component state:
// the blob and the wrapper's data after it) loads here, however the host
// hands out the stream.
TEST (ClapModule, LoadsStateInPieces)
{
    const auto state = stateFromFactoryPreset ("Sheltering_Sky.vstpreset");
    LumaireVerbProcessor reference;
    // The processor loads the same bytes, trailing wrapper data included, and becomes the
    // reference for each piece size.
    reference.setStateInformation (state.data(), (int) state.size());

    // Reads of 1 byte, 7 bytes, and more than the whole state. The loader must reassemble the data
    // however the host splits it.
    for (const std::uint64_t piece : { 1u, 7u, 4096u })
    {
        LoadedClapPlugin hosted;
        TestInputStream stream (state, piece);
        ASSERT_TRUE (hosted.state->load (hosted.plugin, stream.get())) << piece;
        // The stream must be read until it is used up. For example, 1000 bytes in 7-byte pieces
        // needs at least ceil(1000 / 7) = 143 reads, which is (1000 + 6) / 7.
        EXPECT_GE (stream.reads, (int) ((state.size() + piece - 1) / piece));
        for (const auto& entry : parameterTable)
            EXPECT_EQ (hosted.value (entry.id), reference.parameters.getRawParameterValue (entry.id)->load()) << entry.id;
        EXPECT_EQ (hosted.value ("width"), 150.0);
        // The state saved afterwards is the processor's blob alone, so the wrapper data that
        // followed the blob is not kept.
        EXPECT_EQ (hosted.save(), blobOf (reference)) << piece;
        // A successful load asks the host to rescan values once, from the main-thread callback.
        // Running that callback here is what makes the counter reach 1.
        hosted.plugin->on_main_thread (hosted.plugin);
        EXPECT_EQ (hosted.host.valueRescans, 1);
    }
}

TEST (ClapModule, BrokenStateChangesNothing)
{
    const auto state = stateFromFactoryPreset ("Long_Verb.vstpreset");
    std::vector<char> garbage (700);
    // A fixed, repeatable byte pattern, so that a failure can be reproduced.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = (char) (i * 37 + 11);

    struct Case
    {
        const char* what;
        std::vector<char> bytes;
        // Passed to TestInputStream along with the bytes. Only the read-error case gives a value
        // other than -1.
        std::int64_t failAt;
    };
    const Case cases[] {
        { "truncated", { state.begin(), state.begin() + 300 }, -1 },
        { "garbage", garbage, -1 },
        { "empty", {}, -1 },
        { "read error", state, 200 },
        { "text that is not UTF-8", { 'V', 'C', '2', '!', 4, 0, 0, 0, '<', 'P', '>', '\xff', 0 }, -1 },
    };

    for (const auto& c : cases)
    {
        LoadedClapPlugin hosted;
        // Recorded before the load so that a failed load can be shown to leave the state exactly
        // as it was.
        const auto before = hosted.save();
        TestInputStream stream (c.bytes, 64, c.failAt);
        EXPECT_FALSE (hosted.state->load (hosted.plugin, stream.get())) << c.what;
        EXPECT_EQ (hosted.save(), before) << c.what;
        hosted.plugin->on_main_thread (hosted.plugin);
        // A failed load must not ask the host to rescan values.
        EXPECT_EQ (hosted.host.valueRescans, 0) << c.what;
    }
}

//==============================================================================
// Host values applied on the audio thread reach the parameter tree through
// the main-thread callback they ask for, so a later save holds them.
TEST (ClapModule, HostValuesReachTheMainThread)
{
    LoadedClapPlugin hosted;
    hosted.activate();
    // Counted from here because the instance may already have asked for callbacks while it was
    // created and activated.
    const auto requestsBefore = hosted.host.callbackRequests;

    TestInputEvents in;
    TestOutputEvents out;
    fillEvents (in, { { 3, "delayTime", 500.0 } });
    auto signal = StereoSignal::noise (16, 7);
    processThrough (*hosted.plugin, signal, 0, 16, in, out, true);
    // One value applied during processing asks the host for exactly one main-thread callback.
    EXPECT_EQ (hosted.host.callbackRequests, requestsBefore + 1);

    // The tree is only updated once the main thread runs. Without this call, the save would still
    // hold the default delay.
    hosted.plugin->on_main_thread (hosted.plugin);
    const auto saved = hosted.save();
    // Looks for the parameter as it appears in the saved text, an XML attribute pair with the
    // value written as 500.0.
    EXPECT_NE (std::string (saved.begin(), saved.end()).find ("id=\"delayTime\" value=\"500.0\""), std::string::npos);
}

TEST (ClapModule, EditorNeedsTheHostsTimers)
{
    TestClapHost::Offers withoutTimers;
    withoutTimers.timers = false;
    // Held in a unique_ptr so that this host can be torn down halfway through the test, which
    // hands the descriptors over to the other host.
    auto bare = std::make_unique<LoadedClapPlugin> (withoutTimers);
    const auto* bareGui = extensionOf<clap::plugin_gui> (*bare->plugin, clap::extGui);
    ASSERT_NE (bareGui, nullptr);
    // A scan can see that an editor exists. Creating one, though, fails while the host offers no
    // timers.
    EXPECT_TRUE (bareGui->is_api_supported (bare->plugin, clap::windowApiX11, false)) << "a scan learns of the editor";
    EXPECT_FALSE (bareGui->create (bare->plugin, clap::windowApiX11, false)) << "but without timers none is made";

    // The framework's descriptors are watched by one host at a time, the
    // first to come; when it goes, the next takes them over.
    LoadedClapPlugin full;
    // Only the host that came first is watching the descriptors. The second host takes them over
    // once the first instance is destroyed.
    EXPECT_FALSE (bare->host.descriptors.empty());
    EXPECT_TRUE (full.host.descriptors.empty());
    bare.reset();
    EXPECT_FALSE (full.host.descriptors.empty());

    const auto* gui = extensionOf<clap::plugin_gui> (*full.plugin, clap::extGui);
    ASSERT_NE (gui, nullptr);
    EXPECT_TRUE (gui->is_api_supported (full.plugin, clap::windowApiX11, false));
    // Only embedded X11 windows are supported: not floating windows and not other window APIs. The
    // editor also refuses to be resized.
    EXPECT_FALSE (gui->is_api_supported (full.plugin, clap::windowApiX11, true));
    EXPECT_FALSE (gui->is_api_supported (full.plugin, "wayland", false));
    EXPECT_FALSE (gui->can_resize (full.plugin));

    // Registered from the main-thread callback after init.
    EXPECT_EQ (full.host.timers.size(), 1u);
}

//==============================================================================
// A host's preset browser, end to end: it finds the factory, lets the one
// provider declare its file types and folder, crawls the folder as an
// indexer does (the four factory presets, a preset the user saved after the
// provider started, and a file that is no preset), and loads presets
// through the preset-load extension, which must give exactly the values of
// the plug-in's own browser.
namespace
{
const clap::preset_discovery_factory& presetDiscoveryFactory()
{
    // The same entry that holds the plug-in factory. It is cast without a null check, and the
    // first discovery test confirms the factory is there.
    return *static_cast<const clap::preset_discovery_factory*> (
        ClapModuleEnvironment::entry().get_factory (clap::presetDiscoveryFactoryId));
}

struct ProviderSession
{
    ProviderSession()
    {
        const auto& factory = presetDiscoveryFactory();
        // Creates the provider named by the factory's first descriptor, with this session's
        // indexer. The provider is not initialised here, so tests can check what exists before
        // init.
        provider = factory.create (&factory, indexer.get(), factory.get_descriptor (&factory, 0)->id);
    }
    ~ProviderSession()
    {
        // Guarded because create may have failed. Each provider created here is destroyed exactly
        // once.
        if (provider != nullptr)
            provider->destroy (provider);
    }

    // Every file of a declared type in the declared folder, as an indexer
    // crawls it: the presets found by file name, and the names of the files
    // the provider reported as no preset.
    std::map<std::string, TestPresetIndexer::Preset> crawl (std::vector<std::string>& refused)
    {
        std::map<std::string, TestPresetIndexer::Preset> found;
        // Crawls only the first declared location, so init must have been called and must have
        // declared at least one location.
        const juce::File folder (indexer.locations.at (0).location);
        for (const auto& extension : indexer.fileExtensions)
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*." + extension))
            {
                // Cleared before each file so that what the indexer holds comes from this file's
                // get_metadata call alone.
                indexer.presets.clear();
                indexer.errors.clear();
                const auto path = file.getFullPathName().toStdString();
                const bool described = provider->get_metadata (provider, clap::PRESET_DISCOVERY_LOCATION_FILE, path.c_str(),
                                                               indexer.metadataReceiver());
                // Refusing a file and reporting an error must go together. A refusal with no
                // error, or an error on success, fails here.
                EXPECT_EQ (described, indexer.errors.empty()) << path << ": refused without a word, or the other way";
                if (! described)
                    refused.push_back (file.getFileName().toStdString());
                // A file holds at most one preset. Files are keyed by file name, which keeps the
                // extensions apart.
                EXPECT_LE (indexer.presets.size(), 1u) << path;
                for (const auto& preset : indexer.presets)
                    found[file.getFileName().toStdString()] = preset;
            }
        return found;
    }

    TestPresetIndexer indexer;
    const clap::preset_discovery_provider* provider = nullptr;
};

// The values as the host reads them, through the parameters extension.
harness::ParameterValues parameterValues (const LoadedClapPlugin& hosted)
{
    // Reads every parameter through the params extension, the way a host sees them. The harness
    // overload for processors gives the same shape, so the two can be compared with ==.
    return harness::valuesOf ([&hosted] (const char* id) { return hosted.value (id); });
}

using harness::parameterValues;

// The plug-in-id list each found preset must carry: the single plug-in under the "clap" ABI.
const std::vector<std::pair<std::string, std::string>> thisPlugin { { "clap", pluginId } };
} // namespace

TEST (ClapPresetDiscovery, FactoryProviderAndTheFourFactoryPresets)
{
    const auto& entry = ClapModuleEnvironment::entry();
    const auto& factory = presetDiscoveryFactory();
    // Asking for the draft id returns the very same factory object.
    EXPECT_EQ (entry.get_factory (clap::presetDiscoveryFactoryDraftId), &factory);

    ASSERT_EQ (factory.count (&factory), 1u);
    EXPECT_EQ (factory.get_descriptor (&factory, 1), nullptr);
    const auto* descriptor = factory.get_descriptor (&factory, 0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_STREQ (descriptor->id, "com.farrowgate.lumaire-verb.presets");
    EXPECT_STREQ (descriptor->name, "Lumaire Verb presets");
    EXPECT_STREQ (descriptor->vendor, "Farrowgate Plugins");

    TestPresetIndexer indexer;
    // The factory must refuse the plug-in's id in place of the provider's id, and it must refuse a
    // null indexer.
    EXPECT_EQ (factory.create (&factory, indexer.get(), pluginId), nullptr);
    EXPECT_EQ (factory.create (&factory, nullptr, descriptor->id), nullptr);

    // A host indexing before any instance exists: no folder yet.
    const auto folder = PresetLibrary().getFolder();
    // Deletes the library folder first, so the provider starts without it, as it would for a host
    // indexing before the plug-in ever ran.
    ASSERT_TRUE (! folder.exists() || folder.deleteRecursively());

    ProviderSession session;
    ASSERT_NE (session.provider, nullptr);
    // The provider reports the factory's own descriptor pointer, not a copy of it.
    EXPECT_EQ (session.provider->desc, descriptor);
    EXPECT_TRUE (session.indexer.locations.empty()) << "nothing is declared before init";
    // Init declares the two file types and the one user-content folder. The test expects the
    // folder to be there again after init, since the four factory presets are found in it below.
    ASSERT_TRUE (session.provider->init (session.provider));

    EXPECT_EQ (session.indexer.fileExtensions, (std::vector<std::string> { "preset", "vstpreset" }));
    ASSERT_EQ (session.indexer.locations.size(), 1u);
    const auto& location = session.indexer.locations[0];
    EXPECT_EQ (location.kind, clap::PRESET_DISCOVERY_LOCATION_FILE);
    EXPECT_EQ (location.flags, clap::PRESET_DISCOVERY_IS_USER_CONTENT);
    EXPECT_EQ (location.location, folder.getFullPathName().toStdString());

    std::vector<std::string> refused;
    const auto found = session.crawl (refused);
    EXPECT_TRUE (refused.empty());
    ASSERT_EQ (found.size(), 4u);
    // Each factory preset is found under its own name with the .vstpreset extension, marked as
    // factory content and credited to the vendor.
    for (const auto& factoryName : PresetLibrary::factoryPresetNames())
    {
        const auto name = factoryName.toStdString();
        const auto preset = found.find (name + ".vstpreset");
        ASSERT_NE (preset, found.end()) << name;
        EXPECT_EQ (preset->second.name, name);
        EXPECT_EQ (preset->second.loadKey, "") << "a file holds one preset";
        EXPECT_EQ (preset->second.flags, clap::PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        EXPECT_EQ (preset->second.pluginIds, thisPlugin);
        EXPECT_EQ (preset->second.creators, std::vector<std::string> { "Farrowgate Plugins" });
    }

    // Get_metadata is refused for a location inside the plug-in when no such location was
    // declared.
    EXPECT_FALSE (session.provider->get_metadata (session.provider, clap::PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                                                  session.indexer.metadataReceiver()))
        << "nothing was declared inside the module";
}

TEST (ClapPresetDiscovery, FindsAndLoadsUserAndFactoryPresets)
{
    ProviderSession session;
    ASSERT_TRUE (session.provider->init (session.provider));
    const auto folder = PresetLibrary().getFolder();

    // Saved as the editor saves, after the provider declared its folder.
    LumaireVerbProcessor editing;
    // Values away from their defaults, so that the saved user preset is different from a fresh
    // instance.
    harness::setParameter (editing, "reverbType", 2.0f);
    harness::setParameter (editing, "preDelay", 12.3f);
    harness::setParameter (editing, "width", -40.0f);
    harness::setParameter (editing, "lowPass", 3.3f);
    ASSERT_EQ (PresetLibrary().saveUserPreset (editing.parameters, "Tight Plate"), PresetLibrary::SaveResult::saved);
    // A file with a declared extension that is not a preset. The crawl must refuse it with an
    // error rather than skip it quietly.
    ASSERT_TRUE (folder.getChildFile ("Not mine.preset").replaceWithText ("<html>nothing for the plug-in</html>"));

    std::vector<std::string> refused;
    const auto found = session.crawl (refused);
    EXPECT_EQ (refused, std::vector<std::string> { "Not mine.preset" });
    // Five presets: the four factory presets and the user preset. The non-preset file is refused
    // and not counted.
    ASSERT_EQ (found.size(), 5u);
    ASSERT_EQ (found.count ("Tight Plate.preset"), 1u);
    const auto& saved = found.at ("Tight Plate.preset");
    EXPECT_EQ (saved.name, "Tight Plate");
    EXPECT_EQ (saved.flags, clap::PRESET_DISCOVERY_IS_USER_CONTENT);
    EXPECT_EQ (saved.pluginIds, thisPlugin);
    EXPECT_TRUE (saved.creators.empty());

    // Loaded by the host's browser, and by the plug-in's own for comparison.
    LoadedClapPlugin hosted;
    // The final and draft preset-load ids must both give an extension. The loads below use the
    // final one.
    for (const char* id : { clap::extPresetLoad, clap::extPresetLoadDraft })
        ASSERT_NE (extensionOf<clap::plugin_preset_load> (*hosted.plugin, id), nullptr) << id;
    const auto* presetLoad = extensionOf<clap::plugin_preset_load> (*hosted.plugin, clap::extPresetLoad);

    const auto userFile = folder.getChildFile ("Tight Plate.preset").getFullPathName().toStdString();
    const auto factoryFile = folder.getChildFile ("Sheltering Sky.vstpreset").getFullPathName().toStdString();
    // Each entry is a location kind, a path or key, and the plug-in's own browser call that should
    // produce the same values. The c_str pointers point into strings that outlive the loop.
    const struct
    {
        std::uint32_t kind;
        const char* location;
        const char* loadKey;
        std::function<void (LumaireVerbProcessor&)> ownBrowser;
    } loads[] = {
        { clap::PRESET_DISCOVERY_LOCATION_FILE, userFile.c_str(), nullptr,
          [] (LumaireVerbProcessor& p) { PresetLibrary().loadUserPreset (p.parameters, "Tight Plate"); } },
        { clap::PRESET_DISCOVERY_LOCATION_FILE, factoryFile.c_str(), nullptr,
          [] (LumaireVerbProcessor& p) { PresetLibrary().loadFactoryPreset (p.parameters, "Sheltering Sky"); } },
        { clap::PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "Guitar Starting Point",
          [] (LumaireVerbProcessor& p) { PresetLibrary().loadFactoryPreset (p.parameters, "Guitar Starting Point"); } },
    };
    for (const auto& load : loads)
    {
        const std::string what = load.loadKey != nullptr ? load.loadKey : load.location;
        ASSERT_TRUE (presetLoad->from_location (hosted.plugin, load.kind, load.location, load.loadKey)) << what;
        LumaireVerbProcessor ownBrowser;
        load.ownBrowser (ownBrowser);
        // Values read through the host must equal those from the plug-in's own browser. The next
        // line makes sure the preset differs from the defaults, so the match means something.
        EXPECT_EQ (parameterValues (hosted), parameterValues (ownBrowser)) << what;
        EXPECT_NE (parameterValues (ownBrowser), parameterValues (*std::make_unique<LumaireVerbProcessor>())) << what;
    }
    // Each successful load is reported to the host once, three in all.
    EXPECT_EQ (hosted.host.presetsLoaded.size(), 3u);

    // What cannot be loaded is reported to the host and changes nothing.
    const auto before = parameterValues (hosted);
    const auto notMine = folder.getChildFile ("Not mine.preset").getFullPathName().toStdString();
    // An unknown key, a file that is not a preset, and a relative path must each be refused. Each
    // refusal is reported, giving three errors, and the values stay as they were.
    EXPECT_FALSE (presetLoad->from_location (hosted.plugin, clap::PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "Short Verb"));
    EXPECT_FALSE (presetLoad->from_location (hosted.plugin, clap::PRESET_DISCOVERY_LOCATION_FILE, notMine.c_str(), nullptr));
    EXPECT_FALSE (presetLoad->from_location (hosted.plugin, clap::PRESET_DISCOVERY_LOCATION_FILE, "relative.preset", nullptr));
    EXPECT_EQ (hosted.host.presetLoadErrors.size(), 3u);
    EXPECT_EQ (parameterValues (hosted), before);
}
