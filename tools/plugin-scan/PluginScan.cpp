// lumaire-plugin-scan: looks for plug-ins where hosts look for them, through
// the framework's own VST 3 and LV2 hosting, and lists what it finds. With
// --process it also runs a second of noise through every Lumaire Verb it
// found and prints the output level, as a quick check of an installation.

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void describe (const juce::PluginDescription& d)
{
    std::cout << d.pluginFormatName << " | " << d.name << " | " << d.manufacturerName << " | " << d.version << " | "
              << d.numInputChannels << " in, " << d.numOutputChannels << " out | " << d.fileOrIdentifier << std::endl;
}

// Output level in dBFS of a second of noise through the plug-in.
double processNoise (juce::AudioPluginFormat& format, const juce::PluginDescription& d)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (d, sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        std::cout << "   cannot instantiate: " << error << std::endl;
        return -1000.0;
    }

    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> sample (-0.25f, 0.25f);
    juce::AudioBuffer<float> block (juce::jmax (2, instance->getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int done = 0; done < (int) sampleRate; done += blockSize)
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, sample (random));
        instance->processBlock (block, midi);
        peak = juce::jmax (peak, block.getMagnitude (0, blockSize));
    }
    instance->releaseResources();
    return juce::Decibels::gainToDecibels ((double) peak, -1000.0);
}
} // namespace

int main (int argc, char** argv)
{
    const bool process = argc > 1 && juce::String (argv[1]) == "--process";
    const juce::ScopedJuceInitialiser_GUI framework;

    juce::OwnedArray<juce::AudioPluginFormat> formats;
    formats.add (new juce::VST3PluginFormat());
    formats.add (new juce::LV2PluginFormat());

    int found = 0;
    for (auto* format : formats)
    {
        const auto locations = format->getDefaultLocationsToSearch();
        std::cout << format->getName() << " locations: " << locations.toString() << std::endl;

        for (const auto& identifier : format->searchPathsForPlugins (locations, true, false))
        {
            juce::OwnedArray<juce::PluginDescription> descriptions;
            format->findAllTypesForFile (descriptions, identifier);

            for (const auto* d : descriptions)
            {
                ++found;
                describe (*d);
                if (process && d->name == "Lumaire Verb")
                    std::cout << "   one second of noise: output peak " << processNoise (*format, *d) << " dBFS" << std::endl;
            }
        }
    }

    std::cout << found << " plug-ins" << std::endl;
    return found > 0 ? 0 : 1;
}
