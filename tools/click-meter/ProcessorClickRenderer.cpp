/*
 * Makes a fresh processor on every start and applies the settings before preparing it. The bypass
 * is kept as a flag that chooses bypassed or normal processing. Every other ID goes through the
 * processor's parameter objects.
 */
#include "ProcessorClickRenderer.h"

#include "LumaireVerbProcessor.h"

ProcessorClickRenderer::ProcessorClickRenderer() = default;
ProcessorClickRenderer::~ProcessorClickRenderer() = default;

bool ProcessorClickRenderer::start (double sampleRate, int blockSize, const ParameterSettings& settings)
{
    processor = std::make_unique<LumaireVerbProcessor>();
    bypassed = false;
    for (const auto& [id, value] : settings)
        set (id, value);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return true;
}

void ProcessorClickRenderer::set (const std::string& parameterId, double value)
{
    if (parameterId == bypassParameterId)
        bypassed = value >= 0.5;
    else if (auto* parameter = processor->parameters.getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
}

void ProcessorClickRenderer::process (float* left, float* right, int numSamples)
{
    float* channels[] = { left, right };
    juce::AudioBuffer<float> block (channels, 2, numSamples);
    juce::MidiBuffer noMidi;
    if (bypassed)
        processor->processBlockBypassed (block, noMidi);
    else
        processor->processBlock (block, noMidi);
}
