#pragma once

#include "LoadedPreset.h"
#include "LumaireVerbDSP.h"
#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The processor a host instantiates: owns the parameter tree and the engine,
// and is the thin layer between them.
class LumaireVerbProcessor : public juce::AudioProcessor
{
public:
    LumaireVerbProcessor();
    ~LumaireVerbProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    // The host's bypass (each format's wrapper or adapter owns the parameter
    // hosts see): the effect crossfades to the input and back.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void reset() override;
    using AudioProcessor::processBlock; // double precision keeps the framework's default
    using AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Pushes the parameter values that changed since the last push.
    void pushParamsToDSP();

    // The tail at the current settings at a given rate (getTailLengthSeconds
    // gives it at the prepared rate).
    double getTailLengthSecondsAt (double sampleRate) const;

    const LumaireVerbDSP& getEngine() const noexcept { return dsp; }

    // Which preset the settings were last loaded from, by the editor, a
    // host's preset browser or a host restoring settings.
    LoadedPreset& getLoadedPreset() noexcept { return loadedPreset; }

    juce::AudioProcessorValueTreeState parameters;

private:
    void snapLiveValuesToDefaults();
    void process (juce::AudioBuffer<float>&, bool bypassed);

    static constexpr double engineRateAtConstruction = 44100.0;

    LumaireVerbDSP dsp { engineRateAtConstruction };

    std::array<std::atomic<float>*, numParameters> rawValues {};
    std::array<float, numParameters> lastPushed {};
    // The rate the engine was last prepared for, for the tail length, which
    // any thread may ask for.
    std::atomic<double> preparedSampleRate { engineRateAtConstruction };

    LoadedPreset loadedPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumaireVerbProcessor)
};
