// Loads the built VST 3 module through the framework's VST 3 hosting and
// checks what a DAW sees: identity, parameters, processing and state.

#include "HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <algorithm>
#include <vector>

namespace
{
// Each test that uses this type builds its own hosting from the release binary's bundle folder, so
// no format object or scan result is shared between tests.
struct HostedModule : HostedPlugin<juce::VST3PluginFormat>
{
    HostedModule() : HostedPlugin (vst3BundleOf (LUMAIRE_VST3_BINARY)) {}
};

// Loads a .vstpreset file into a hosted VST 3 instance, as a host's preset
// browser does.
bool loadVstPresetFile (juce::AudioPluginInstance& instance, const juce::MemoryBlock& presetFile)
{
    // Setting a preset is reachable only through the VST 3 client extension, so a visitor is
    // needed. `loaded` stays false unless the instance calls `visitVST3Client`.
    struct PresetLoader : juce::ExtensionsVisitor
    {
        explicit PresetLoader (const juce::MemoryBlock& file) : presetFile (file) {}
        void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (presetFile); }

        // Refers to the caller's block. This is sound because the loader lives only for the
        // duration of the call.
        const juce::MemoryBlock& presetFile;
        bool loaded = false;
    };

    PresetLoader loader (presetFile);
    instance.getExtensions (loader);
    return loader.loaded;
}

// Matches the whole name, up to 100 characters, and returns the first match or null. Several tests
// dereference the result without a check, so a renamed parameter crashes those tests instead of
// failing them.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

// The component-state chunk of a .vstpreset file, found through its chunk list.
juce::MemoryBlock componentChunkOf (const juce::MemoryBlock& preset)
{
    // The code reads the file as a VST 3 preset. The int64 at byte 40 gives the offset of the
    // chunk list. At that offset, the entry count sits 4 bytes in and the entries start 8 bytes
    // in. Each entry is 20 bytes: a 4-byte ID, an int64 offset and an int64 size. If no entry is
    // "Comp", an empty block comes back.
    const auto* bytes = static_cast<const char*> (preset.getData());
    const auto listOffset = (size_t) juce::ByteOrder::littleEndianInt64 (bytes + 40);
    const auto entries = juce::ByteOrder::littleEndianInt (bytes + listOffset + 4);
    for (juce::uint32 i = 0; i < entries; ++i)
    {
        const auto* entry = bytes + listOffset + 8 + 20 * i;
        if (std::memcmp (entry, "Comp", 4) == 0)
            return juce::MemoryBlock (bytes + juce::ByteOrder::littleEndianInt64 (entry + 4),
                                      (size_t) juce::ByteOrder::littleEndianInt64 (entry + 12));
    }
    return {};
}

// `getPreset` returns the module's whole state as a preset image, not just the component chunk, so
// the caller passes it through `componentChunkOf`.
struct ComponentAccess : juce::ExtensionsVisitor
{
    juce::MemoryBlock preset;
    void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
};

juce::MemoryBlock readResource (const char* fileName)
{
    // The result of `loadFileAsData` is not checked, so a missing resource shows up as a failed
    // preset load in the test that uses it.
    juce::MemoryBlock data;
    juce::File (LUMAIRE_RESOURCES_DIR).getChildFile (fileName).loadFileAsData (data);
    return data;
}

// What a VST 3 host does when playback stops: setProcessing (false) on the
// module's audio processor, and setProcessing (true) before it goes on.
bool stopAndRestartProcessing (juce::AudioPluginInstance& instance)
{
    struct Toggle : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            // `queryInterface` adds a reference that the `release` call below gives back. If there
            // is no component or no audio processor, `done` stays false and the test's ASSERT
            // fails.
            Steinberg::Vst::IAudioProcessor* processor = nullptr;
            auto* component = client.getIComponentPtr();
            if (component == nullptr
                || component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor))
                       != Steinberg::kResultOk)
                return;
            // `&&` short-circuits, so `setProcessing (true)` is sent only after `setProcessing
            // (false)` succeeded.
            done = processor->setProcessing (false) == Steinberg::kResultOk
                   && processor->setProcessing (true) == Steinberg::kResultOk;
            processor->release();
        }

        bool done = false;
    };

    Toggle toggle;
    instance.getExtensions (toggle);
    return toggle.done;
}
} // namespace

TEST (Vst3Module, ShowsTheFourteenParametersAndTheWrappersBypass)
{
    HostedModule module;
    auto instance = module.createInstance();
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    // Fourteen named parameters plus the wrapper's bypass at index 14.
    ASSERT_EQ (parameters.size(), 15) << "no program-change parameter for a single program";
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (parameters[i]->getName (100), hostedParameterNames[i]);
    EXPECT_EQ (instance->getBypassParameter(), parameters[14]);

    auto* delayTime = findParameter (*instance, "Delay Time (ms)");
    ASSERT_NE (delayTime, nullptr);
    // Defaults as text. The label carries a leading space.
    EXPECT_EQ (delayTime->getCurrentValueAsText(), "375");
    EXPECT_EQ (delayTime->getLabel(), " ms");
    EXPECT_EQ (findParameter (*instance, "Reverb Type")->getCurrentValueAsText(), "Verbity2");
}

TEST (Vst3Module, ProcessesABlockOfAudio)
{
    HostedModule module;
    auto instance = module.createInstance();
    ASSERT_NE (instance, nullptr);
    // Two impulses, one per channel, in the first block, followed by 39 silent blocks: 40 × 512 =
    // 20480 samples, about 0.46 s at 44.1 kHz. The ASSERT inside the loop stops the test at the
    // first non-finite sample.
    instance->enableAllBuses();
    instance->prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    float outputEnergy = 0.0f;
    for (int block = 0; block < 40; ++block)
    {
        buffer.clear();
        if (block == 0)
            buffer.setSample (0, 0, 1.0f), buffer.setSample (1, 0, 1.0f);
        instance->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                const float s = buffer.getSample (ch, i);
                ASSERT_TRUE (std::isfinite (s));
                outputEnergy += s * s;
            }
    }
    EXPECT_GT (outputEnergy, 0.0f);
    instance->releaseResources();
}

// The host's bypass (the wrapper's parameter, which the host sees as the
// bypass) fades the effect out; then the input passes exactly, and back on
// the effect has forgotten what it heard before.
TEST (Vst3Module, TheHostsBypassFadesToTheInput)
{
    // 480 samples is 10 ms at 48 kHz.
    constexpr int blockSize = 480;
    HostedModule module;
    auto instance = module.createInstance (48000.0, blockSize);
    ASSERT_NE (instance, nullptr);
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // With full feedback, the delay keeps ringing. If the bypass did not clear it, the silent run
    // at the end would still hear it. The parameter is set before `prepareToPlay`.
    findParameter (*instance, "Delay Feedback (%)")->setValueNotifyingHost (1.0f);
    instance->enableAllBuses();
    instance->prepareToPlay (48000.0, blockSize);

    juce::Random random (3);
    juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);
    juce::MidiBuffer midi;
    // Each block gets fresh noise from `random`, or zeros when `silent` is set. The output is
    // compared sample by sample and exactly. The lambda returns whether every output equalled its
    // input and whether every output was zero.
    const auto play = [&] (int blocks, bool silent) {
        bool outputIsInput = true, outputIsSilent = true;
        for (int block = 0; block < blocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    input.setSample (ch, i, silent ? 0.0f : random.nextFloat() - 0.5f);
            buffer.makeCopyOf (input);
            instance->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    outputIsInput = outputIsInput && buffer.getSample (ch, i) == input.getSample (ch, i);
                    outputIsSilent = outputIsSilent && buffer.getSample (ch, i) == 0.0f;
                }
        }
        return std::pair { outputIsInput, outputIsSilent };
    };

    // One second of noise fills the reverb and delay.
    play (100, false);
    bypass->setValueNotifyingHost (1.0f);
    // The first bypassed block is still part of the fade, so it must differ from its input.
    EXPECT_FALSE (play (1, false).first) << "the effect fades out";
    // 100 ms more for the fade to finish.
    play (10, false);
    EXPECT_TRUE (play (100, false).first) << "bypassed, the input passes exactly";
    bypass->setValueNotifyingHost (0.0f);
    // Silent input after the bypass is switched off must give exact zeros, which holds only if the
    // bypass left nothing in the delay line.
    EXPECT_TRUE (play (100, true).second) << "no echo from before the bypass";
}

// Stopping playback clears the tail: what follows is exactly what a newly
// prepared instance gives.
TEST (Vst3Module, StoppingProcessingClearsTheTail)
{
    constexpr int blockSize = 256;
    HostedModule module;
    // Both the used instance and the fresh one get the same settings: a normalized mix of 0.9, a
    // size of 0.4 and the delay time at its lowest. The lambda returns null if creation fails,
    // which the callers check.
    const auto start = [&]
    {
        auto instance = module.createInstance (48000.0, blockSize);
        if (instance == nullptr)
            return instance;
        findParameter (*instance, "Reverb Mix (%)")->setValueNotifyingHost (0.9f);
        findParameter (*instance, "Reverb Size (%)")->setValueNotifyingHost (0.4f);
        findParameter (*instance, "Delay Time (ms)")->setValueNotifyingHost (0.0f);
        instance->enableAllBuses();
        instance->prepareToPlay (48000.0, blockSize);
        return instance;
    };
    // Seed 0 means silence; any other seed gives reproducible noise. For each block, the output is
    // appended channel after channel.
    const auto play = [] (juce::AudioPluginInstance& instance, int blocks, int seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::vector<float> out;
        for (int block = 0; block < blocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, seed == 0 ? 0.0f : random.nextFloat() - 0.5f);
            instance.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
        }
        return out;
    };

    auto used = start();
    ASSERT_NE (used, nullptr);
    // 40 × 256 samples of noise, about 213 ms, then one silent block that must still carry a tail.
    play (*used, 40, 1);
    const auto tail = play (*used, 1, 0);
    ASSERT_TRUE (std::any_of (tail.begin(), tail.end(), [] (float x) { return x != 0.0f; })) << "a tail before stopping";
    ASSERT_TRUE (stopAndRestartProcessing (*used));
    const auto afterwards = play (*used, 60, 2);

    auto fresh = start();
    ASSERT_NE (fresh, nullptr);
    // Both instances are fed the same seeded noise and compared with exact float equality, so any
    // state left over from the first noise would make them differ.
    EXPECT_TRUE (afterwards == play (*fresh, 60, 2));
}

TEST (Vst3Module, StateRoundTripsBetweenInstances)
{
    HostedModule module;
    auto first = module.createInstance();
    auto second = module.createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // At 1.0 the choice is its last value, which the check below expects as "Dattorro". Width at 0
    // shows as "-150".
    findParameter (*first, "Reverb Type")->setValueNotifyingHost (1.0f);
    findParameter (*first, "Pre-Delay (ms)")->setValueNotifyingHost (0.106f);
    findParameter (*first, "Width (%)")->setValueNotifyingHost (0.0f);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    second->setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (second->getParameters()[i]->getCurrentValueAsText(), first->getParameters()[i]->getCurrentValueAsText())
            << first->getParameters()[i]->getName (100);
    EXPECT_EQ (findParameter (*second, "Reverb Type")->getCurrentValueAsText(), "Dattorro");
    EXPECT_EQ (findParameter (*second, "Width (%)")->getCurrentValueAsText(), "-150");

    juce::MemoryBlock again;
    second->getStateInformation (again);
    // A second save that matches byte for byte shows that loading then saving state leaves it
    // unchanged.
    EXPECT_EQ (again, state);
}

TEST (Vst3Module, LoadsEachFactoryPresetFile)
{
    HostedModule module;
    const struct { const char* file; const char* type; const char* mix; const char* width; } presets[] = {
        { "Ambient_Wash.vstpreset", "Bloom", "100", "100" },
        { "Guitar_Starting_Point.vstpreset", "Dattorro", "16", "36" },
        { "Long_Verb.vstpreset", "Verbity2", "21", "36" },
        { "Sheltering_Sky.vstpreset", "Verbity2", "0", "150" },
    };
    for (const auto& preset : presets)
    {
        // A fresh instance for each file, so no value carries over from the previous preset.
        auto instance = module.createInstance();
        ASSERT_NE (instance, nullptr);
        ASSERT_TRUE (loadVstPresetFile (*instance, readResource (preset.file)))
            << preset.file;
        EXPECT_EQ (findParameter (*instance, "Reverb Type")->getCurrentValueAsText(), preset.type) << preset.file;
        EXPECT_EQ (findParameter (*instance, "Reverb Mix (%)")->getCurrentValueAsText(), preset.mix) << preset.file;
        EXPECT_EQ (findParameter (*instance, "Width (%)")->getCurrentValueAsText(), preset.width) << preset.file;

        // What the module stores as its component state is byte for byte the file's chunk.
        ComponentAccess access;
        instance->getExtensions (access);
        const auto fileChunk = componentChunkOf (readResource (preset.file));
        // By the layout read in `componentChunkOf`, the 76 bytes are the 48 bytes up to the end of
        // the list offset, the 8-byte list head and one 20-byte entry. So the file holds only the
        // component chunk besides these.
        EXPECT_EQ (fileChunk.getSize(), readResource (preset.file).getSize() - 76);
        EXPECT_EQ (componentChunkOf (access.preset), fileChunk) << preset.file;
    }
}
