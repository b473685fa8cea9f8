/*
 * Finds the module's types once at construction. Each start then makes a fresh instance from the
 * first type, maps parameter IDs to the instance's parameters by shown name, prepares it and
 * applies the settings. set converts real units to the 0–1 range from the same table, and process
 * runs blocks in place with no MIDI.
 */
#include "ModuleClickRenderer.h"

#include "ParameterTable.h"

ModuleClickRenderer::ModuleClickRenderer (std::unique_ptr<juce::AudioPluginFormat> formatToUse, const juce::String& pathToLoad)
    : format (std::move (formatToUse)), path (pathToLoad)
{
    format->findAllTypesForFile (descriptions, path);
}

std::string ModuleClickRenderer::describe() const
{
    return (format->getName() + " module " + path).toStdString();
}

bool ModuleClickRenderer::start (double sampleRate, int blockSize, const ParameterSettings& settings)
{
    instance.reset();
    parameters.clear();
    if (descriptions.isEmpty())
        return false;

    juce::String error;
    instance = format->createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        return false;

    // Parameters are matched by name truncated to 100 characters; a later match for the same ID
    // replaces an earlier one.
    for (auto* parameter : instance->getParameters())
        for (const auto& entry : parameterTable)
            if (parameter->getName (100) == entry.name)
                parameters[entry.id] = parameter;
    if (auto* bypass = instance->getBypassParameter())
        parameters[bypassParameterId] = bypass;

    instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    // A host that restores a plug-in's default state when it makes the
    // instance (the framework's LV2 hosting) has the first run take the
    // ports as that state left them; the settings follow a first block.
    std::vector<float> left ((size_t) blockSize, 0.0f), right ((size_t) blockSize, 0.0f);
    process (left.data(), right.data(), blockSize);
    for (const auto& [id, value] : settings)
        set (id, value);
    // The start succeeds only when every table entry and the bypass were found, so a renamed
    // parameter fails it.
    return parameters.size() == parameterTable.size() + 1;
}

void ModuleClickRenderer::set (const std::string& parameterId, double value)
{
    const auto found = parameters.find (parameterId);
    if (found == parameters.end())
        return;

    // IDs without a table entry keep the raw value, which is how the bypass's 0 or 1 passes
    // through. For a table range of 0 to 100, a value of 40 becomes 0.4.
    float normalised = (float) value; // the bypass: 0 or 1
    for (const auto& entry : parameterTable)
        if (parameterId == entry.id)
            normalised = (float) ((value - entry.minValue) / (entry.maxValue - entry.minValue));
    found->second->setValueNotifyingHost (normalised);
}

void ModuleClickRenderer::process (float* left, float* right, int numSamples)
{
    float* channels[] = { left, right };
    juce::AudioBuffer<float> block (channels, 2, numSamples);
    juce::MidiBuffer noMidi;
    instance->processBlock (block, noMidi);
}
