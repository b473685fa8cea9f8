// lumaire-editor-host: loads a VST 3 bundle through the framework's hosting,
// shows the plug-in's editor in a window at the top left of the display and
// feeds it short noise bursts in real time, once a second. Every second it
// prints what the host sees: the level of the reverb tail between bursts and
// every parameter's value, so that knob turns and preset loads made in the
// window can be checked from outside.
//
//   lumaire-editor-host BUNDLE.vst3 [--seconds N] [--scale S] [--reopen-at T]
//
// --reopen-at closes the window after T seconds and opens a new editor, as a
// user does by closing and reopening the plug-in's window.

#include "WindowManagerAtoms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480; // 10 ms
constexpr int blocksPerCycle = 100;
constexpr int burstBlocks = 5;
constexpr int tailStartBlock = 40; // measure from 350 ms after the burst

// A noise burst at the start of every second; the output level over the
// later part of each second is the tail that the reverb leaves.
class BurstPlayer
{
public:
    explicit BurstPlayer (juce::AudioPluginInstance& instanceToPlay) : instance (instanceToPlay) {}

    ~BurstPlayer()
    {
        running = false;
        thread.join();
    }

    float lastTailDecibels() const { return tailDecibels.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        auto next = std::chrono::steady_clock::now();
        double tailSquares = 0.0;
        int tailSamples = 0;

        for (int block = 0; running; ++block)
        {
            const int position = block % blocksPerCycle;
            buffer.clear();
            if (position < burstBlocks)
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (channel, i, 0.5f * random.nextFloat() - 0.25f);

            instance.processBlock (buffer, midi);

            if (position >= tailStartBlock)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        tailSquares += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
                tailSamples += 2 * blockSize;
            }
            if (position == blocksPerCycle - 1)
            {
                tailDecibels = juce::Decibels::gainToDecibels ((float) std::sqrt (tailSquares / tailSamples), -150.0f);
                tailSquares = 0.0;
                tailSamples = 0;
            }

            next += std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& instance;
    std::atomic<bool> running { true };
    std::atomic<float> tailDecibels { -150.0f };
    std::thread thread { [this] { run(); } };
};

void printWhatTheHostSees (int second, const BurstPlayer& player, juce::AudioPluginInstance& instance)
{
    std::cout << "t=" << second << "s tail " << juce::String (player.lastTailDecibels(), 1) << " dBFS |";
    for (auto* parameter : instance.getParameters())
        std::cout << ' ' << parameter->getName (40) << '=' << parameter->getCurrentValueAsText();
    std::cout << std::endl;
}

std::unique_ptr<juce::AudioProcessorEditor> openWindow (juce::AudioPluginInstance& instance, float scale)
{
    std::unique_ptr<juce::AudioProcessorEditor> window (instance.createEditorIfNeeded());
    window->setScaleFactor (scale);
    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setTopLeftPosition (0, 0);
    window->setVisible (true);
    std::cout << "window " << window->getWidth() << " x " << window->getHeight() << " at scale " << scale << std::endl;
    return window;
}

int run (const juce::String& bundle, int seconds, float scale, int reopenAt)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle);
    if (descriptions.isEmpty())
    {
        std::cerr << "lumaire-editor-host: no VST 3 plug-in in " << bundle << std::endl;
        return 1;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        std::cerr << "lumaire-editor-host: " << error << std::endl;
        return 1;
    }
    instance->prepareToPlay (sampleRate, blockSize);

    {
        BurstPlayer player (*instance);
        auto window = openWindow (*instance, scale);

        for (int second = 1; second <= seconds; ++second)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
            printWhatTheHostSees (second, player, *instance);

            if (second == reopenAt)
            {
                window.reset();
                std::cout << "window closed" << std::endl;
                juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
                window = openWindow (*instance, scale);
            }
        }
    }
    instance->releaseResources();
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: lumaire-editor-host BUNDLE.vst3 [--seconds N] [--scale S] [--reopen-at T]" << std::endl;
        return 2;
    }

    int seconds = 30;
    float scale = 1.0f;
    int reopenAt = 0;
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);
        if (option == "--seconds")
            seconds = juce::jmax (1, value.getIntValue());
        else if (option == "--scale")
            scale = juce::jlimit (1.0f, 4.0f, value.getFloatValue());
        else if (option == "--reopen-at")
            reopenAt = value.getIntValue();
    }

    const WindowManagerAtoms atoms;
    if (! atoms.hasDisplay())
    {
        std::cerr << "lumaire-editor-host: needs an X display (for example xvfb-run)" << std::endl;
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName(), seconds, scale, reopenAt);
}
