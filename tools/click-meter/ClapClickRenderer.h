#pragma once

#include "ClapModuleHost.h"
#include "ClickRenderer.h"

#include <map>

// Renders through a built CLAP module in the project's small CLAP host, which
// sends parameter values as events at the start of a block.
class ClapClickRenderer : public ClickRenderer
{
public:
    explicit ClapClickRenderer (const juce::File& module);

    bool start (double sampleRate, int blockSize, const ParameterSettings& settings) override;
    void set (const std::string& parameterId, double value) override;
    void process (float* left, float* right, int numSamples) override;
    std::string describe() const override;

private:
    juce::File moduleFile;
    ClapModuleHost host;
    std::map<std::string, clap::id> parameters;
};
