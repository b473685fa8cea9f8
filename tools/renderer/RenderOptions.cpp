/*
 * Reads the command-line arguments into RenderOptions in one pass from left to right and returns
 * the first problem as text. Options that take a value consume the next argument. Relative paths
 * are resolved against the working directory. When no output was named, one is made up from the
 * input's name or from a fixed demo name.
 */
#include "RenderOptions.h"

juce::String RenderOptions::usage()
{
    return "usage: lumaire-render [INPUT.wav] [-o OUTPUT.wav] [--param ID=VALUE]... [--preset NAME]\n"
           "                      [--rate HZ] [--block SAMPLES] [--tail SECONDS] [--dry-output FILE] [--quiet]\n"
           "Without INPUT a built-in demo signal is rendered. Values are in real units\n"
           "(percent, ms, Hz, kHz); reverbType takes Verbity2, Bloom, Dattorro or 0..2.\n";
}

juce::String RenderOptions::parse (const juce::StringArray& args, RenderOptions& options)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Moves i past the value it consumes, so the loop does not read the value again as an
        // input file. It returns false when the option is the last argument.
        const auto needsValue = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            return true;
        };

        juce::String value;
        // Returning the usage text makes the caller print it as its message.
        if (arg == "-h" || arg == "--help")
            return usage();
        if (arg == "--quiet")
        {
            options.quiet = true;
        }
        else if (arg == "-o" || arg == "--output")
        {
            if (! needsValue (value)) return "missing file after " + arg;
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (arg == "--dry-output")
        {
            if (! needsValue (value)) return "missing file after " + arg;
            options.dryOutput = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (arg == "--param")
        {
            if (! needsValue (value) || ! value.contains ("="))
                return "--param needs ID=VALUE";
            // Splits at the first '=' only, so "a=b=c" sets a to "b=c". Both sides are trimmed.
            // Repeated IDs are all kept, in order.
            options.parameters.push_back ({ value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                            value.fromFirstOccurrenceOf ("=", false, false).trim() });
        }
        else if (arg == "--preset")
        {
            if (! needsValue (value)) return "missing name after --preset";
            options.preset = value;
        }
        else if (arg == "--rate")
        {
            // Text that is not a number reads as 0 and so falls outside the range.
            if (! needsValue (value) || value.getDoubleValue() < 8000.0 || value.getDoubleValue() > 384000.0)
                return "--rate needs a sample rate from 8000 to 384000 Hz";
            options.sampleRate = value.getDoubleValue();
        }
        else if (arg == "--block")
        {
            if (! needsValue (value) || value.getIntValue() < 1 || value.getIntValue() > 65536)
                return "--block needs a block size from 1 to 65536";
            options.blockSize = value.getIntValue();
        }
        else if (arg == "--tail")
        {
            if (! needsValue (value) || value.getDoubleValue() < 0.0 || value.getDoubleValue() > 600.0)
                return "--tail needs 0 to 600 seconds";
            options.tailSeconds = value.getDoubleValue();
        }
        else if (arg.startsWith ("-"))
        {
            return "unknown option " + arg;
        }
        else if (options.input == juce::File())
        {
            options.input = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        }
        else
        {
            return "more than one input file given";
        }
    }

    // With input take.wav the output is take-lumaire.wav in the working directory; with no input
    // it is lumaire-demo.wav.
    if (options.output == juce::File())
    {
        const auto name = options.input == juce::File() ? juce::String ("lumaire-demo")
                                                         : options.input.getFileNameWithoutExtension() + "-lumaire";
        options.output = juce::File::getCurrentWorkingDirectory().getChildFile (name + ".wav");
    }
    return {};
}
