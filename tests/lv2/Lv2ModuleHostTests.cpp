// Loads the built LV2 bundle through the framework's own LV2 hosting (which
// offers every feature the module asks for) and checks what a host sees, and
// that audio through it has exactly the bits the offline renderer gives for
// the same input and block size. It shares no code with the plug-in.

#include "HostedPlugin.h"
#include "Lv2DirectInstance.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

struct HostedBundle : HostedPlugin<juce::LV2PluginFormat>
{
    HostedBundle() : HostedPlugin (LUMAIRE_LV2_BUNDLE) {}
};

juce::AudioBuffer<float> noise (int frames)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> sample (-0.5f, 0.5f);
    juce::AudioBuffer<float> audio (2, frames);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, i, sample (random));
    return audio;
}

bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 32, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    juce::AudioBuffer<float> audio;
    if (reader == nullptr)
        return audio;
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

// The parameter values (in real units, by parameter id) that the plug-in's
// own browser applies from a factory preset file: the document after the
// file's "<?xml", up to the zero byte that ends it.
std::map<juce::String, double> browserValuesOf (const juce::File& presetFile)
{
    juce::MemoryBlock bytes;
    presetFile.loadFileAsData (bytes);
    const std::string contents (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto start = contents.find ("<?xml");
    if (start == std::string::npos)
        return {};
    const auto document = juce::parseXML (juce::String (contents.c_str() + start));
    std::map<juce::String, double> values;
    if (document != nullptr)
        for (const auto* param : document->getChildIterator())
            values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    return values;
}

// The hosted parameters' real values by parameter id (the last part of the
// parameter's URI). The choice parameter shows its choice's name.
std::map<juce::String, juce::String> hostedValuesOf (juce::AudioPluginInstance& instance)
{
    std::map<juce::String, juce::String> values;
    for (auto* parameter : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            values[hosted->getParameterID().fromLastOccurrenceOf (":", false, false)] = hosted->getCurrentValueAsText();
    return values;
}

void runOneBlock (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    instance.processBlock (audio, midi);
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (Lv2Module, ShowsTheFourteenParametersAndTheEnabledPortsBypass)
{
    HostedBundle bundle;
    auto instance = bundle.createInstance();
    ASSERT_NE (instance, nullptr);
    // The hosting lists them in an order of its own and adds the bypass that
    // the format's "enabled" port stands for.
    juce::StringArray hosted;
    for (const auto* parameter : instance->getParameters())
        hosted.add (parameter->getName (100));
    for (const auto* name : hostedParameterNames)
        EXPECT_TRUE (hosted.contains (name)) << name;
    EXPECT_EQ (hosted.size(), 15) << hosted.joinIntoString (", ");
    EXPECT_TRUE (instance->hasEditor());
}

// The same input through the module, in blocks of the same size, gives the
// same bits as the renderer driving the processor directly.
TEST (Lv2Module, RendersTheRenderersBits)
{
    HostedBundle bundle;
    auto instance = bundle.createInstance();
    ASSERT_NE (instance, nullptr);

    const auto input = noise ((int) (3 * sampleRate) + 123);
    const auto folder = juce::File::createTempFile ("lv2-render");
    ASSERT_TRUE (folder.createDirectory());
    const auto inputFile = folder.getChildFile ("noise.wav");
    const auto referenceFile = folder.getChildFile ("reference.wav");
    ASSERT_TRUE (writeFloatWav (inputFile, input));

    juce::ChildProcess renderer;
    ASSERT_TRUE (renderer.start (juce::StringArray { LUMAIRE_RENDERER, inputFile.getFullPathName(), "-o", referenceFile.getFullPathName(),
                                                     "--block", juce::String (blockSize), "--tail", "0", "--quiet" }));
    const auto rendererOutput = renderer.readAllProcessOutput();
    ASSERT_EQ (renderer.getExitCode(), 0u) << rendererOutput;
    const auto reference = readWav (referenceFile);

    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, output.getNumSamples() - start);
        float* channels[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
        juce::AudioBuffer<float> block (channels, 2, length);
        instance->processBlock (block, midi);
    }
    instance->releaseResources();

    EXPECT_TRUE (sameBits (output, reference));
    folder.deleteRecursively();
}

// A host that deactivates and activates the instance again (a stopped
// transport, a plug-in switched off and on) hears no more of what played
// before: what follows is exactly what a new instance gives.
TEST (Lv2Module, ActivatingAgainClearsTheTail)
{
    constexpr uint32_t block = 256;
    const juce::File bundle (LUMAIRE_LV2_BUNDLE);
    const auto input = noise (40 * (int) block);
    const auto play = [&] (Lv2DirectInstance& instance, int fromBlock, int blocks)
    {
        juce::AudioBuffer<float> out (2, blocks * (int) block);
        for (int b = 0; b < blocks; ++b)
        {
            const auto at = (fromBlock + b) * (int) block;
            instance.run (input.getReadPointer (0, at), input.getReadPointer (1, at),
                          out.getWritePointer (0, b * (int) block), out.getWritePointer (1, b * (int) block), block);
        }
        return out;
    };

    Lv2DirectInstance used (bundle, sampleRate, block);
    ASSERT_TRUE (used.isValid());
    used.activate();
    play (used, 0, 20);
    used.deactivate();
    used.activate();
    const auto afterwards = play (used, 20, 20);

    Lv2DirectInstance fresh (bundle, sampleRate, block);
    ASSERT_TRUE (fresh.isValid());
    fresh.activate();
    const auto expected = play (fresh, 20, 20);
    EXPECT_GT (expected.getMagnitude (0, expected.getNumSamples()), 0.0f);
    EXPECT_TRUE (sameBits (afterwards, expected));
}

// LV2 hosts list the four factory presets under their names and no other,
// and loading one gives the parameters the values that the plug-in's browser
// gives them from the same embedded file.
TEST (Lv2Module, OffersTheFactoryPresets)
{
    struct FactoryPreset
    {
        const char* name;
        const char* file;
    };
    const FactoryPreset presets[] = { { "Ambient Wash", "Ambient_Wash.vstpreset" },
                                      { "Guitar Starting Point", "Guitar_Starting_Point.vstpreset" },
                                      { "Long Verb", "Long_Verb.vstpreset" },
                                      { "Sheltering Sky", "Sheltering_Sky.vstpreset" } };
    const char* reverbTypes[] = { "Verbity2", "Bloom", "Dattorro" };

    HostedBundle bundle;
    auto instance = bundle.createInstance();
    ASSERT_NE (instance, nullptr);
    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);

    juce::StringArray programs;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        programs.add (instance->getProgramName (i));
    EXPECT_EQ (programs.size(), 4) << programs.joinIntoString (", ");

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name);
        const auto program = programs.indexOf (preset.name);
        ASSERT_GE (program, 0) << programs.joinIntoString (", ");

        instance->setCurrentProgram (program);
        runOneBlock (*instance);
        const auto hosted = hostedValuesOf (*instance);
        const auto expected = browserValuesOf (juce::File (LUMAIRE_RESOURCES_DIR).getChildFile (preset.file));
        ASSERT_EQ (expected.size(), 14u);

        for (const auto& [id, value] : expected)
        {
            ASSERT_EQ (hosted.count (id), 1u) << id;
            if (id == "reverbType")
                EXPECT_EQ (hosted.at (id), reverbTypes[(int) value]);
            else
                EXPECT_NEAR (hosted.at (id).getDoubleValue(), value, 1.0e-3) << id;
        }
    }
    instance->releaseResources();
}

namespace
{
const std::string stateStringKey = "https://farrowgate.com/plugins/lumaire-verb:StateString";

// The state a host saved (its state.ttl): the value of the state's one
// property.
Lv2DirectInstance::State stateSavedIn (const juce::File& stateFile)
{
    const auto turtle = stateFile.loadFileAsString();
    const auto afterKey = turtle.fromFirstOccurrenceOf ("<" + juce::String (stateStringKey) + ">", false, false);
    const auto value = afterKey.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    EXPECT_TRUE (value.isNotEmpty()) << stateFile.getFullPathName();
    return { { stateStringKey, value.toStdString() } };
}

// The parameter values inside a saved state's blob.
std::map<std::string, double> valuesIn (const Lv2DirectInstance::State& state)
{
    std::map<std::string, double> values;
    juce::MemoryBlock blob;
    if (state.count (stateStringKey) == 0 || ! blob.fromBase64Encoding (state.at (stateStringKey)))
        return values;
    if (const auto document = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
        for (const auto* param : document->getChildIterator())
            values[param->getStringAttribute ("id").toStdString()] = param->getDoubleAttribute ("value");
    return values;
}

std::vector<float> silence (uint32_t frames)
{
    return std::vector<float> (frames, 0.0f);
}

void runSilence (Lv2DirectInstance& instance, uint32_t frames)
{
    auto in = silence (frames);
    auto outLeft = silence (frames), outRight = silence (frames);
    instance.run (in.data(), in.data(), outLeft.data(), outRight.data(), frames);
}
} // namespace

// A session or preset that the module saved before it had control ports
// (the framework's LV2 wrapper made it then; jalv.gtk3 1.6.6 saved this one
// after a factory preset, a browser preset and DECAY typed as 42) still
// loads under the same key. The host then has no port values for the
// parameters and runs the ports at their defaults: the restored settings
// stay, and the host's later changes are heard.
TEST (Lv2Module, LoadsStateSavedBeforeTheControlPorts)
{
    constexpr uint32_t block = 256;
    const auto saved = stateSavedIn (juce::File (LUMAIRE_LV2_FIXTURES_DIR).getChildFile ("framework-wrapper-state/state.ttl"));
    const auto expected = valuesIn (saved);
    ASSERT_EQ (expected.size(), 14u);
    ASSERT_EQ (expected.at ("reverbDecay"), 42.0);

    Lv2DirectInstance instance (juce::File (LUMAIRE_LV2_BUNDLE), sampleRate, block);
    ASSERT_TRUE (instance.isValid());
    ASSERT_EQ (instance.restoreState (saved), LV2_STATE_SUCCESS);
    instance.activate();
    runSilence (instance, block);
    EXPECT_EQ (instance.savedParameterValues(), expected);

    instance.setPort ("reverbDecay", 80.0f);
    runSilence (instance, block);
    auto changed = expected;
    changed["reverbDecay"] = 80.0;
    EXPECT_EQ (instance.savedParameterValues(), changed);
}

// Every run takes the control ports' changes; a new instance takes the
// ports' values at its first run (a host that knows only port values, or
// sets some before starting), and values are snapped to the parameters'
// steps and ranges as the other formats snap them.
TEST (Lv2Module, ControlPortsSetTheParameters)
{
    constexpr uint32_t block = 64;
    Lv2DirectInstance instance (juce::File (LUMAIRE_LV2_BUNDLE), sampleRate, block);
    ASSERT_TRUE (instance.isValid());
    instance.setPort ("delayTime", 500.0f);
    instance.setPort ("reverbType", 2.0f);
    instance.activate();
    runSilence (instance, block);

    auto values = instance.savedParameterValues();
    EXPECT_EQ (values["delayTime"], 500.0);
    EXPECT_EQ (values["reverbType"], 2.0);
    EXPECT_EQ (values["chorusLevel"], 45.0);

    struct Change
    {
        const char* id;
        float portValue;
        double parameterValue;
    };
    const Change changes[] = { { "preDelay", 12.34f, 12.3 }, { "highPass", 1000.0f, 300.0 },
                               { "width", -150.0f, -150.0 },          { "reverbMix", 0.0f, 0.0 } };
    for (const auto& change : changes)
        instance.setPort (change.id, change.portValue);
    runSilence (instance, block);
    values = instance.savedParameterValues();
    for (const auto& change : changes)
        EXPECT_NEAR (values[change.id], change.parameterValue, 1.0e-4) << change.id;
}
