#pragma once

#include "ClickRenderer.h"

#include <memory>

class LumaireVerbProcessor;

// Renders through the plug-in's processor, as each format's wrapper drives
// it: parameters set through the host's side of the parameter objects,
// blocks in place, and the host's bypass as the processor's bypassed
// processing.
class ProcessorClickRenderer : public ClickRenderer
{
public:
    ProcessorClickRenderer();
    ~ProcessorClickRenderer() override;

    bool start (double sampleRate, int blockSize, const ParameterSettings& settings) override;
    void set (const std::string& parameterId, double value) override;
    void process (float* left, float* right, int numSamples) override;
    std::string describe() const override { return "the processor"; }

private:
    std::unique_ptr<LumaireVerbProcessor> processor;
    bool bypassed = false;
};
