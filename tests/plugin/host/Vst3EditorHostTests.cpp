// Opens and closes the module's editor in a real window, again and again,
// while an audio thread keeps processing, the way a user pokes at a plug-in
// in a DAW. The module is its debug build: when the program ends, the
// framework's leak detector inside it writes every object of the module still
// alive to the error stream, and CTest fails the test on such a line.

#include "WindowManagerAtoms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Noise blocks through the instance until stopped, as a host's audio thread.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& instanceToRun) : instance (instanceToRun) {}

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (running)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.2f * random.nextFloat() - 0.1f);
            instance.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    static constexpr int blockSize = 512;
    juce::AudioPluginInstance& instance;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread { [this] { run(); } };
};

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}
} // namespace

TEST (Vst3Editor, OpensAndClosesRepeatedlyWhileAudioRunsWithoutLeaks)
{
    constexpr int openings = 6;
    const WindowManagerAtoms atoms;
    ASSERT_TRUE (atoms.hasDisplay()) << "needs an X display, e.g. xvfb-run";
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        format.findAllTypesForFile (descriptions, LUMAIRE_DEBUG_VST3_BUNDLE);
        ASSERT_EQ (descriptions.size(), 1);

        juce::String error;
        auto instance = format.createInstanceFromDescription (*descriptions[0], 44100.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (44100.0, 512);
        auto* decay = findParameter (*instance, "Reverb Decay (%)");
        ASSERT_NE (decay, nullptr);

        {
            AudioThread audio (*instance);
            for (int opening = 0; opening < openings; ++opening)
            {
                std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
                ASSERT_NE (window, nullptr);
                window->addToDesktop (0);
                window->setVisible (true);
                runMessageLoopFor (200);
                EXPECT_EQ (window->getWidth(), 560);
                EXPECT_EQ (window->getHeight(), 468);

                // Automation while the window shows reaches its knob.
                decay->setValueNotifyingHost ((float) opening / (float) openings);
                runMessageLoopFor (50);
            }
            runMessageLoopFor (50);
            EXPECT_GT (audio.blocksProcessed(), 20);
        }
        instance->releaseResources();
    }
}
