// lumaire-render: renders a sound file (or the built-in demo) through the
// plug-in's processor offline, exactly as a host would process it.

#include "DemoSignal.h"
#include "OfflineRenderer.h"
#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <iostream>
#include <unistd.h>

namespace
{
// The rate used for the demo when --rate is not given; an input file brings its own rate.
constexpr double defaultSampleRate = 44100.0;
// Renders shorter than this, counted with the tail, finish too fast for progress to be worth
// showing.
constexpr double progressReportMinSeconds = 30.0;

// Returns 1 so a caller can write return fail(...) and exit with that status.
int fail (const juce::String& message)
{
    std::cerr << "lumaire-render: " << message << std::endl;
    return 1;
}

bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "cannot read " + file.getFullPathName() + " as audio";
        return false;
    }
    // Refuses files longer than half the int range, so the length converts safely to int and there
    // is room left for the tail appended later.
    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max() / 2)
    {
        error = file.getFileName() + " is too long";
        return false;
    }

    const int length = (int) reader->lengthInSamples;
    // The buffer is always stereo, whatever the file has.
    audio.setSize (2, length);
    audio.clear();
    const bool mono = reader->numChannels == 1;
    // For a mono file only the left channel is read; the next line copies it to the right.
    reader->read (&audio, 0, length, 0, true, ! mono);
    if (mono)
        audio.copyFrom (1, 0, audio, 0, 0, length);
    sampleRate = reader->sampleRate;
    return true;
}

bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // The file is deleted first, so no bytes of an older file are left behind the new data.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    // The stream is released only once a writer exists. If the writer could not be made, the
    // unique_ptr still deletes the stream.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

void appendSilence (juce::AudioBuffer<float>& audio, int samples)
{
    const int old = audio.getNumSamples();
    // Keeps the existing samples and clears the new space; the next line clears it again
    // explicitly.
    audio.setSize (audio.getNumChannels(), old + samples, true, true);
    audio.clear (old, samples);
}

float peakLevel (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        peak = std::max (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));
    return peak;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    // Help is checked before parsing, so it works even when other arguments are wrong, and it
    // exits with 0.
    if (args.contains ("-h") || args.contains ("--help"))
    {
        std::cout << RenderOptions::usage();
        return 0;
    }

    RenderOptions options;
    if (const auto error = RenderOptions::parse (args, options); error.isNotEmpty())
        return fail (error + "\n" + RenderOptions::usage());

    juce::AudioBuffer<float> audio;
    // For an input file this value is replaced by the file's own rate.
    double sampleRate = options.sampleRate.value_or (defaultSampleRate);
    const bool demo = options.input == juce::File();
    if (demo)
    {
        audio = DemoSignal::create (sampleRate);
    }
    else
    {
        juce::String error;
        if (! readAudioFile (options.input, audio, sampleRate, error))
            return fail (error);
        // For example, --rate 48000 with a 44100 Hz file is refused instead of being played at the
        // wrong speed.
        if (options.sampleRate && *options.sampleRate != sampleRate)
            return fail ("--rate " + juce::String (*options.sampleRate) + " differs from the file's rate "
                         + juce::String (sampleRate) + "; the renderer does not resample");
    }

    // The dry file is written before the tail is added and before processing, so it holds only the
    // plain demo. With an input file --dry-output is ignored.
    if (demo && options.dryOutput != juce::File() && ! writeFloatWav (options.dryOutput, audio, sampleRate))
        return fail ("cannot write " + options.dryOutput.getFullPathName());

    LumaireVerbProcessor processor;
    OfflineRenderer renderer (processor);
    // The preset goes first, so any --param given afterwards overrides the preset's values.
    if (options.preset.isNotEmpty())
        if (const auto error = renderer.loadFactoryPreset (options.preset); error.isNotEmpty())
            return fail (error);
    for (const auto& setting : options.parameters)
        if (const auto error = renderer.setParameter (setting.id, setting.value); error.isNotEmpty())
            return fail (error);

    // Silence after the input, for the reverb to ring out.
    const double tailSeconds = options.tailSeconds ? *options.tailSeconds : renderer.defaultTailSeconds (sampleRate);
    // The default tail is read after the preset and parameters are applied, because it depends on
    // the current settings.
    appendSilence (audio, (int) std::ceil (tailSeconds * sampleRate));

    // The length includes the silent tail just appended.
    const double seconds = audio.getNumSamples() / sampleRate;
    // The percentage rewrites one line of a terminal; in a log it would only
    // run into the summary line.
    const bool showProgress = ! options.quiet && seconds >= progressReportMinSeconds && isatty (STDERR_FILENO);
    int lastPercent = -1;
    const auto progress = [&] (double fraction)
    {
        // A line is printed only when the tens digit changes. Because -1/10 truncates to 0,
        // nothing shows until 10 %.
        const int percent = (int) (fraction * 100.0);
        if (showProgress && percent / 10 != lastPercent / 10)
        {
            std::cerr << "\r  " << percent << " %" << std::flush;
            lastPercent = percent;
        }
    };

    const auto started = std::chrono::steady_clock::now();
    renderer.render (audio, sampleRate, options.blockSize, progress);
    // Measures processing alone, not reading or writing the files.
    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    if (showProgress)
        std::cerr << "\r" << std::flush;

    if (! writeFloatWav (options.output, audio, sampleRate))
        return fail ("cannot write " + options.output.getFullPathName());

    const float peak = peakLevel (audio);
    // The type's name as the processor shows it, for the summary line.
    const auto typeName = processor.parameters.getParameter ("reverbType")->getCurrentValueAsText();
    if (! options.quiet)
        std::cout << juce::String (seconds, 2) << " s of audio at " << sampleRate << " Hz, " << typeName
                  << ", real-time factor " << juce::String (seconds / std::max (elapsed, 1e-9), 1)
                  << "x, peak " << juce::String (juce::Decibels::gainToDecibels (peak, -200.0f), 1)
                  << " dBFS -> " << options.output.getFullPathName() << std::endl;
    return 0;
}
