#include "LumaireVerbProcessor.h"

#include "LumaireVerbEditor.h"
#include "ParameterPush.h"
#include "PluginState.h"
#include "PresetLibrary.h"

LumaireVerbProcessor::LumaireVerbProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier (PluginState::treeType), createParameterLayout())
{
    snapLiveValuesToDefaults();

    lastPushed.fill (0.0f);

    PresetLibrary::installFactoryPresets();

    for (size_t i = 0; i < parameterTable.size(); ++i)
        rawValues[i] = parameters.getRawParameterValue (parameterTable[i].id);
}

LumaireVerbProcessor::~LumaireVerbProcessor() = default;

// The parameter tree starts each live value unsnapped from the normalised
// default (30 % comes out as 30.0000019) and writes that into its state.
// Announcing every parameter's own value once makes the live values the exact
// defaults; the state children are then brought in line, since the tree only
// rewrites a property when the value has moved by more than a rounding step.
void LumaireVerbProcessor::snapLiveValuesToDefaults()
{
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());

    for (const auto& entry : parameterTable)
    {
        auto child = parameters.state.getChildWithProperty ("id", entry.id);
        if (child.isValid())
            child.setProperty ("value", (double) parameters.getRawParameterValue (entry.id)->load(), nullptr);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout LumaireVerbProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& entry : parameterTable)
    {
        const juce::ParameterID id { entry.id, 0 };

        if (entry.isChoice)
        {
            juce::StringArray choices;
            for (const auto* name : reverbTypeNames)
                choices.add (name);
            layout.add (std::make_unique<juce::AudioParameterChoice> (id, entry.name, choices, (int) entry.defaultValue));
        }
        else
        {
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                id,
                entry.name,
                juce::NormalisableRange<float> (entry.minValue, entry.maxValue, entry.step, 1.0f),
                entry.defaultValue,
                juce::AudioParameterFloatAttributes().withLabel (entry.label)));
        }
    }

    return layout;
}

const juce::String LumaireVerbProcessor::getName() const { return JucePlugin_Name; }

void LumaireVerbProcessor::prepareToPlay (double sampleRate, int)
{
    dsp.prepare (sampleRate);
    preparedSampleRate = dsp.getSampleRate();
    pushParameters (rawValues, lastPushed, dsp, PushKind::full);
}

void LumaireVerbProcessor::releaseResources() {}

void LumaireVerbProcessor::pushParamsToDSP()
{
    pushParameters (rawValues, lastPushed, dsp, PushKind::changedOnly);
}

void LumaireVerbProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { process (buffer, false); }

void LumaireVerbProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, true);
}

void LumaireVerbProcessor::process (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;
    dsp.setBypassed (bypassed);
    pushParamsToDSP();
    dsp.processBlock (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

// Hosts reset when playback stops or jumps (a CLAP reset, a VST 3 host's
// setProcessing (false)), so that the old tail and echoes do not play on into
// the new position. The engine forgets what it heard and starts as if newly
// prepared; the parameters stay as they are, and any that changed since the
// last block reach the engine with the next one, as always.
void LumaireVerbProcessor::reset()
{
    dsp.reset();
}

// The tail follows the current settings (how long the selected network and
// the delay's echoes take to fall 90 dB), and is endless where the network
// does not decay. It reads only atomics, so hosts and adapters may ask from
// any thread, the audio thread included, as often as they like.
double LumaireVerbProcessor::getTailLengthSeconds() const
{
    return getTailLengthSecondsAt (preparedSampleRate.load (std::memory_order_relaxed));
}

double LumaireVerbProcessor::getTailLengthSecondsAt (double sampleRate) const
{
    std::array<double, LumaireVerbDSP::numSliderInputs> sliderInputs {};
    for (size_t i = 0; i < parameterTable.size(); ++i)
        sliderInputs[(size_t) parameterTable[i].sliderInput - 1] = (double) rawValues[i]->load (std::memory_order_relaxed);
    return LumaireVerbDSP::tailSeconds (sliderInputs, sampleRate);
}
bool LumaireVerbProcessor::acceptsMidi() const { return false; }
bool LumaireVerbProcessor::producesMidi() const { return false; }
bool LumaireVerbProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* LumaireVerbProcessor::createEditor()
{
    return new LumaireVerbEditor (*this);
}

bool LumaireVerbProcessor::hasEditor() const { return true; }

int LumaireVerbProcessor::getNumPrograms() { return 1; }
int LumaireVerbProcessor::getCurrentProgram() { return 0; }
void LumaireVerbProcessor::setCurrentProgram (int) {}
const juce::String LumaireVerbProcessor::getProgramName (int) { return "Default"; }
void LumaireVerbProcessor::changeProgramName (int, const juce::String&) {}

void LumaireVerbProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    PluginState::save (parameters, destData);
}

// Settings from the host (its session, its own preset menu, an LV2 preset)
// name no preset; the preset column finds which one they are, if any.
void LumaireVerbProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (PluginState::restore (parameters, data, sizeInBytes))
        loadedPreset.settingsRestored();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LumaireVerbProcessor();
}
