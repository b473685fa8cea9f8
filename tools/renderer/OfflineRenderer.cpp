/*
 * Applies command-line choices to a LumaireVerbProcessor through its parameter tree, then drives
 * it over a buffer offline. Each setter returns a message, empty on success, so the caller can
 * stop at the first problem. render prepares the processor, processes the audio in place in slices
 * of at most blockSize, and releases it again. Settings must be made before render, and
 * defaultTailSeconds reads the processor at whatever settings it has when called.
 */
#include "OfflineRenderer.h"

#include "PresetLibrary.h"

// The embedded copy, as the browser applies a preset: a render does not
// depend on what the user's preset folders hold.
juce::String OfflineRenderer::loadFactoryPreset (const juce::String& displayName)
{
    const auto names = PresetLibrary::factoryPresetNames();
    // The lookup ignores case, and names[index] then passes on the library's own spelling of the
    // name.
    const auto index = names.indexOf (displayName, true);
    if (index >= 0 && PresetLibrary::loadEmbeddedFactoryPreset (processor.parameters, names[index]))
        return {};

    juce::StringArray quoted;
    for (const auto& name : names)
        quoted.add (name.quoted());
    return "no factory preset \"" + displayName + "\"; choose one of " + quoted.joinIntoString (", ");
}

juce::String OfflineRenderer::setParameter (const juce::String& id, const juce::String& valueText)
{
    auto* parameter = processor.parameters.getParameter (id);
    if (parameter == nullptr)
        return "unknown parameter \"" + id + "\"";

    float value = 0.0f;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        const int index = choice->choices.indexOf (valueText, true);
        // A choice can be given by name, matched without case, or by its index as digits. Digits
        // give the index; any other text is refused on the next line.
        value = index >= 0 ? (float) index : valueText.getFloatValue();
        if (index < 0 && ! valueText.containsOnly ("0123456789."))
            return "\"" + valueText + "\" is not a choice of " + id + " (" + choice->choices.joinIntoString (", ") + ")";
    }
    else
    {
        // Only characters a number can contain are let through, signs and exponent included; the
        // empty string is refused outright.
        if (! valueText.containsOnly ("+-0123456789.eE") || valueText.isEmpty())
            return "\"" + valueText + "\" is not a number for " + id;
        value = valueText.getFloatValue();
    }

    // The range is in real units, so the check and the error message use the same units the user
    // typed.
    const auto range = processor.parameters.getParameterRange (id);
    if (value < range.start || value > range.end)
        return id + " takes " + juce::String (range.start) + " to " + juce::String (range.end);

    // The value is normalised before it is set. With a linear 0 to 100 range, 25 becomes 0.25.
    parameter->setValueNotifyingHost (range.convertTo0to1 (value));
    return {};
}

double OfflineRenderer::defaultTailSeconds (double sampleRate) const
{
    const double tail = processor.getTailLengthSecondsAt (sampleRate);
    // An endless tail would mean endless silence to append, so it is capped at endlessTailSeconds.
    return std::isinf (tail) ? endlessTailSeconds : tail;
}

void OfflineRenderer::render (juce::AudioBuffer<float>& audio, double sampleRate, int blockSize,
                              const std::function<void (double)>& progress)
{
    // The rate and block size are set before prepareToPlay, in the order a host uses.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    const int total = audio.getNumSamples();
    for (int start = 0; start < total; start += blockSize)
    {
        const int count = std::min (blockSize, total - start);
        // The block points into audio's own channel memory from start, so processing writes the
        // result in place without a copy. 1000 frames at a block size of 512 are processed as 512,
        // then 488.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, count);
        processor.processBlock (block, midi);
        if (progress)
            progress ((double) (start + count) / (double) total);
    }

    processor.releaseResources();
}
