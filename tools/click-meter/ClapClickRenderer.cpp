/*
 * Renders audio through the first plug-in of a CLAP module by way of `host`. `start` maps each
 * `parameterTable` entry to the host's parameter ID by name, and maps the bypass through an
 * empty-name lookup. It then applies the settings through `set`, which ignores IDs that were not
 * mapped. `process` wraps the caller's two channel pointers in a buffer that refers to that
 * memory, so the plug-in writes its output in place.
 */
#include "ClapClickRenderer.h"

#include "ParameterTable.h"

ClapClickRenderer::ClapClickRenderer (const juce::File& module) : moduleFile (module), host (module) {}

std::string ClapClickRenderer::describe() const { return ("CLAP module " + moduleFile.getFullPathName()).toStdString(); }

bool ClapClickRenderer::start (double sampleRate, int blockSize, const ParameterSettings& settings)
{
    // Cleared so that IDs from an earlier start do not survive a restart.
    parameters.clear();
    const auto plugins = host.getPlugins();
    if (plugins.empty() || ! host.start (plugins.front().id, sampleRate, blockSize))
        return false;

    for (const auto& entry : parameterTable)
        if (const auto id = host.findParameter (entry.name))
            parameters[entry.id] = *id;
    if (const auto bypass = host.findParameter ({}))
        parameters[bypassParameterId] = *bypass;

    for (const auto& [id, value] : settings)
        set (id, value);
    // True only if every table entry and the bypass were found.
    return parameters.size() == parameterTable.size() + 1;
}

void ClapClickRenderer::set (const std::string& parameterId, double value)
{
    if (const auto found = parameters.find (parameterId); found != parameters.end())
        host.setParameter (found->second, value);
}

void ClapClickRenderer::process (float* left, float* right, int numSamples)
{
    float* channels[] = { left, right };
    juce::AudioBuffer<float> block (channels, 2, numSamples);
    host.process (block);
}
