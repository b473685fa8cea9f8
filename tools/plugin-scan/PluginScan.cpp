// lumaire-plugin-scan: looks for plug-ins where hosts look for them, through
// the framework's own VST 3 and LV2 hosting and a small CLAP host of its own,
// and lists what it finds. With --process it also runs a second of noise
// through every Lumaire Verb it found and prints the output level, as a quick
// check of an installation.

#include "ClapModuleHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <iostream>
#include <random>

namespace
{
// One rate and block size for every instance and every noise run.
constexpr double sampleRate = 48000.0;
// At 48000 Hz and blocks of 512, outputPeakForNoise runs 94 blocks (48128 frames), a little over
// one second.
constexpr int blockSize = 512;

void describe (const juce::PluginDescription& d)
{
    std::cout << d.pluginFormatName << " | " << d.name << " | " << d.manufacturerName << " | " << d.version << " | "
              << d.numInputChannels << " in, " << d.numOutputChannels << " out | " << d.fileOrIdentifier << std::endl;
}

// The floor for gainToDecibels, so a peak of exactly zero prints -1000 instead of minus infinity.
// Failed runs return it too, so they print like silence.
constexpr double silenceDecibels = -1000.0;

// Output level in dBFS of a second of noise through `processBlock`, which
// processes one block in place.
double outputPeakForNoise (int numChannels, const std::function<void (juce::AudioBuffer<float>&)>& processBlock)
{
    // A fixed seed gives every plug-in the same noise on every run. The samples lie within ±0.25,
    // about -12 dBFS.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> sample (-0.25f, 0.25f);
    // At least two channels even when the plug-in reports fewer outputs. Each block is refilled
    // with noise, because processing replaces its contents.
    juce::AudioBuffer<float> block (juce::jmax (2, numChannels), blockSize);
    float peak = 0.0f;
    for (int done = 0; done < (int) sampleRate; done += blockSize)
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, sample (random));
        processBlock (block);
        // This getMagnitude overload covers all channels of the block.
        peak = juce::jmax (peak, block.getMagnitude (0, blockSize));
    }
    return juce::Decibels::gainToDecibels ((double) peak, silenceDecibels);
}

double processNoise (juce::AudioPluginFormat& format, const juce::PluginDescription& d)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (d, sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        std::cout << "   cannot instantiate: " << error << std::endl;
        return silenceDecibels;
    }

    // Buses are enabled before the output channel count is read and before preparation, so the
    // count and the processing include every bus.
    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    const auto peak = outputPeakForNoise (instance->getTotalNumOutputChannels(),
                                          [&] (juce::AudioBuffer<float>& block) { instance->processBlock (block, midi); });
    instance->releaseResources();
    return peak;
}

double processNoise (ClapModuleHost& module, const ClapModuleHost::PluginDescription& d)
{
    if (! module.start (d.id, sampleRate, blockSize))
    {
        std::cout << "   cannot start: " << module.getError() << std::endl;
        return silenceDecibels;
    }

    // Once a block fails, failed stays true; the remaining blocks are still run.
    bool failed = false;
    const auto peak = outputPeakForNoise (d.numOutputChannels,
                                          [&] (juce::AudioBuffer<float>& block) { failed = ! module.process (block) || failed; });
    // The plug-in is stopped before the failure is reported, so it is stopped whether or not the
    // run failed.
    module.stop();
    if (failed)
    {
        std::cout << "   processing failed" << std::endl;
        return silenceDecibels;
    }
    return peak;
}

// Lists the CLAP plug-ins where CLAP hosts look; returns how many it found.
int scanClapModules (bool process)
{
    const auto locations = ClapModuleHost::defaultLocations();
    juce::StringArray folders;
    for (const auto& folder : locations)
        folders.add (folder.getFullPathName());
    std::cout << "CLAP locations: " << folders.joinIntoString (";") << std::endl;

    int found = 0;
    for (const auto& file : ClapModuleHost::findModules (locations))
    {
        // Each module file gets its own host. Its plug-ins are listed and, if asked, run before
        // the next file is opened.
        ClapModuleHost module (file);
        if (! module.isOpen())
        {
            std::cout << "CLAP | " << file.getFullPathName() << ": " << module.getError() << std::endl;
            continue;
        }
        for (const auto& d : module.getPlugins())
        {
            ++found;
            std::cout << "CLAP | " << d.name << " | " << d.vendor << " | " << d.version << " | " << d.numInputChannels << " in, "
                      << d.numOutputChannels << " out | " << file.getFullPathName() << std::endl;
            // Only a plug-in with exactly this name is run.
            if (process && d.name == "Lumaire Verb")
                std::cout << "   one second of noise: output peak " << processNoise (module, d) << " dBFS" << std::endl;
        }
    }
    return found;
}
} // namespace

int main (int argc, char** argv)
{
    // Only the first argument is looked at.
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

        // The search goes through subfolders and waits for its results (no asynchronous search).
        for (const auto& identifier : format->searchPathsForPlugins (locations, true, false))
        {
            juce::OwnedArray<juce::PluginDescription> descriptions;
            // One file can hold several plug-in types; each is counted and listed.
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

    found += scanClapModules (process);

    std::cout << found << " plug-ins" << std::endl;
    // Exit status 1 when nothing was found, so a script can tell that an installation is empty.
    return found > 0 ? 0 : 1;
}
