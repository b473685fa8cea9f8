#include "OfflineRenderer.h"

#include "FactoryPresetInstaller.h"
#include "VstPresetFile.h"

juce::String OfflineRenderer::loadFactoryPreset (const juce::String& displayName)
{
    for (const auto& preset : FactoryPresetInstaller::factoryPresets())
    {
        if (! displayName.equalsIgnoreCase (preset.displayName))
            continue;

        const auto state = VstPresetFile::componentState (preset.data, (size_t) preset.size);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        return {};
    }

    juce::StringArray names;
    for (const auto& preset : FactoryPresetInstaller::factoryPresets())
        names.add (juce::String ("\"") + preset.displayName + "\"");
    return "no factory preset \"" + displayName + "\"; choose one of " + names.joinIntoString (", ");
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
        value = index >= 0 ? (float) index : valueText.getFloatValue();
        if (index < 0 && ! valueText.containsOnly ("0123456789."))
            return "\"" + valueText + "\" is not a choice of " + id + " (" + choice->choices.joinIntoString (", ") + ")";
    }
    else
    {
        if (! valueText.containsOnly ("+-0123456789.eE") || valueText.isEmpty())
            return "\"" + valueText + "\" is not a number for " + id;
        value = valueText.getFloatValue();
    }

    const auto range = processor.parameters.getParameterRange (id);
    if (value < range.start || value > range.end)
        return id + " takes " + juce::String (range.start) + " to " + juce::String (range.end);

    parameter->setValueNotifyingHost (range.convertTo0to1 (value));
    return {};
}

double OfflineRenderer::defaultTailSeconds (double sampleRate) const
{
    const double tail = processor.getTailLengthSecondsAt (sampleRate);
    return std::isinf (tail) ? endlessTailSeconds : tail;
}

void OfflineRenderer::render (juce::AudioBuffer<float>& audio, double sampleRate, int blockSize,
                              const std::function<void (double)>& progress)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    const int total = audio.getNumSamples();
    for (int start = 0; start < total; start += blockSize)
    {
        const int count = std::min (blockSize, total - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, count);
        processor.processBlock (block, midi);
        if (progress)
            progress ((double) (start + count) / (double) total);
    }

    processor.releaseResources();
}
