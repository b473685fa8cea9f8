// Three threads at once, the way hosts drive a plug-in: the audio thread
// processes blocks; a host thread restores states, sets parameters and loads
// presets, saving after each step; the message thread opens and closes the
// editor while it dispatches the framework's messages. Every state saved
// after a step must be the one that step wrote: nothing else may change a
// value, and no save may catch a state half replaced. Built with
// -DLUMAIRE_TSAN=ON (tests/run-tsan.sh) the same test also shows data races.

#include "FactoryPresetInstaller.h"
#include "LumaireVerbProcessor.h"
#include "PluginState.h"
#include "PresetLibrary.h"
#include "ProcessorHarness.h"
#include "StateDocumentParser.h"
#include "TemporaryFolder.h"
#include "VstPresetFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace
{
using Values = std::array<float, numParameters>;

constexpr int rounds = 60;
constexpr int minimumOpenings = 10;
constexpr long minimumBlocks = 100;
constexpr int blockSize = 256;

// The values of the document the processor saves now, in table order.
Values savedValues (LumaireVerbProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    Values values {};
    values.fill (std::nanf (""));
    if (auto document = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (size_t i = 0; i < parameterTable.size(); ++i)
            if (auto* child = document->getChildByAttribute ("id", parameterTable[i].id))
                values[i] = (float) child->getDoubleAttribute ("value");
    return values;
}

// Settings well inside every range and on every step, different per seed.
Values settingsFor (int seed)
{
    Values values {};
    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        const auto& entry = parameterTable[i];
        const int steps = (int) std::lround ((entry.maxValue - entry.minValue) / entry.step);
        values[i] = entry.minValue + entry.step * (float) ((seed * 7 + (int) i * 3) % (steps + 1));
    }
    return values;
}

void setParameters (LumaireVerbProcessor& processor, const Values& values)
{
    for (size_t i = 0; i < parameterTable.size(); ++i)
        harness::setParameter (processor, parameterTable[i].id, values[i]);
}

void restore (LumaireVerbProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// One way of writing a whole state, and the values it leaves when it runs alone.
struct Step
{
    juce::String name;
    std::function<void (LumaireVerbProcessor&)> write;
    Values expected {};
};

std::vector<Step> stepsFor (LumaireVerbProcessor& processor, const juce::File& userPresetFolder)
{
    std::vector<Step> steps;
    for (const auto& preset : FactoryPresetInstaller::factoryPresets())
    {
        const auto blob = VstPresetFile::stateBlob (preset.data, (size_t) preset.size);
        steps.push_back ({ "factory preset " + preset.displayName, [blob] (auto& p) { restore (p, blob); } });
    }
    for (int seed = 1; seed <= 3; ++seed)
    {
        const auto values = settingsFor (seed);
        steps.push_back ({ "parameters " + juce::String (seed), [values] (auto& p) { setParameters (p, values); } });

        setParameters (processor, values);
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        steps.push_back ({ "state " + juce::String (seed), [blob] (auto& p) { restore (p, blob); } });

        const auto file = userPresetFolder.getChildFile ("User " + juce::String (seed) + ".preset");
        EXPECT_TRUE (PresetLibrary::writeUserPresetFile (processor.parameters, file));
        steps.push_back ({ "user preset " + juce::String (seed), [file] (auto& p) {
                              if (auto document = StateDocumentParser::parse (file.loadFileAsString()))
                                  PluginState::applyXml (p.parameters, *document);
                          } });
    }

    // What each step leaves with nothing else running. Every step writes all
    // fourteen values, so the result does not depend on the state before it.
    for (auto& step : steps)
    {
        step.write (processor);
        step.expected = savedValues (processor);
    }
    return steps;
}

class Failures
{
public:
    void add (const juce::String& what)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (count++ == 0)
            first = what;
    }

    int count = 0;
    juce::String first;

private:
    std::mutex mutex;
};
} // namespace

TEST (ThreadSafety, StateParametersAndPresetsWhileAudioRunsAndTheEditorOpensAndCloses)
{
    // The framework sets its desktop up when the first editor opens, and on
    // Linux, with a display and no settings daemon, that can ask gsettings for
    // the display's scale through a child process whose pipe it closes
    // twice. The second close can hit a descriptor the host thread has just
    // opened for a preset file, and that read then fails. A host has long
    // had its desktop before it loads a plug-in; so does this test, before
    // its threads start.
    juce::Desktop::getInstance();

    LumaireVerbProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    const TemporaryFolder presetFolder;
    const auto steps = stepsFor (processor, presetFolder.folder);

    std::atomic<bool> hostDone { false };
    Failures failures;
    std::atomic<int> editorOpenings { 0 };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (7);
        while (! hostDone)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int n = 0; n < blockSize; ++n)
                    buffer.setSample (channel, n, noise.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (int n = 0; n < blockSize; ++n)
                    if (! std::isfinite (buffer.getSample (channel, n)))
                        failures.add ("the audio thread produced a sample that is not a number");
            ++blocks;
        }
    });

    std::thread host ([&]
    {
        // Goes on until the other two threads have really run alongside.
        std::mt19937 order (11);
        for (int round = 0; round < rounds || editorOpenings < minimumOpenings || blocks < minimumBlocks; ++round)
            for (size_t s = 0; s < steps.size(); ++s)
            {
                const auto& step = steps[std::uniform_int_distribution<size_t> (0, steps.size() - 1) (order)];
                step.write (processor);
                if (savedValues (processor) != step.expected)
                    failures.add ("after " + step.name + " the saved state is not the one it wrote");
            }
        hostDone = true;
    });

    // The message thread: the editor opens and closes, message after message,
    // until the host thread is done.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::function<void()> toggleEditor = [&]
    {
        if (editor != nullptr)
            editor.reset();
        else
        {
            editor.reset (processor.createEditorIfNeeded());
            ++editorOpenings;
        }

        if (hostDone && editor == nullptr)
            juce::MessageManager::getInstance()->stopDispatchLoop();
        else
            juce::MessageManager::callAsync (toggleEditor);
    };
    juce::MessageManager::callAsync (toggleEditor);
    juce::MessageManager::getInstance()->runDispatchLoop();

    host.join();
    audio.join();

    EXPECT_EQ (failures.count, 0) << failures.first;
    EXPECT_GE (editorOpenings.load(), minimumOpenings);
    EXPECT_GE (blocks.load(), minimumBlocks);
}
