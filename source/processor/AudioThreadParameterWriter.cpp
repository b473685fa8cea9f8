#include "AudioThreadParameterWriter.h"

#include "FrameworkInternals.h"

#include <cmath>

AudioThreadParameterWriter::AudioThreadParameterWriter (juce::AudioProcessorValueTreeState& parametersToWrite)
    : parameters (parametersToWrite)
{
    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        ranged[i] = parameters.getParameter (parameterTable[i].id);
        liveValues[i] = parameters.getRawParameterValue (parameterTable[i].id);
    }
}

bool AudioThreadParameterWriter::write (size_t index, double plainValue) noexcept
{
    if (index >= ranged.size() || ! std::isfinite (plainValue))
        return false;

    auto& parameter = *ranged[index];
    const auto normalised = parameter.convertTo0to1 ((float) plainValue);
    parameter.setValue (normalised);
    liveValues[index]->store (parameter.convertFrom0to1 (parameter.getValue()));
    return true;
}

// The tree's own listener must not see this write: it would compare the
// tree's value with the live value at that moment and, should the audio thread
// have written a newer value in between, set the parameter back to the older
// one.
void AudioThreadParameterWriter::publish (size_t index)
{
    if (index >= ranged.size())
        return;

    auto& parameter = *ranged[index];
    auto node = parameters.state.getChildWithProperty ("id", parameter.paramID);
    if (node.isValid())
        node.setPropertyExcludingListener (FrameworkInternals::parameterTreeSelfListener (parameters),
                                           "value",
                                           (double) liveValues[index]->load(),
                                           nullptr);

    // Editor controls and other listeners follow; the tree's own listener
    // ignores this, since the live value already holds it.
    parameter.sendValueChangedMessageToListeners (parameter.getValue());
}
