#pragma once

#include <string>
#include <utility>
#include <vector>

// Parameter values in real units by parameter ID; "bypass" is the host's
// bypass (1 bypassed, 0 processing).
using ParameterSettings = std::vector<std::pair<std::string, double>>;

// Something that renders stereo audio through the plug-in and takes parameter
// changes between blocks, the way a host drives it: the processor itself, or
// a built module through a host.
class ClickRenderer
{
public:
    virtual ~ClickRenderer() = default;

    // A new instance at these settings, prepared to run: nothing of an earlier
    // render is left.
    virtual bool start (double sampleRate, int blockSize, const ParameterSettings& settings) = 0;

    // A change that takes effect from the next block on, as a host's
    // automation or a knob does.
    virtual void set (const std::string& parameterId, double value) = 0;

    virtual void process (float* left, float* right, int numSamples) = 0;

    virtual std::string describe() const = 0;
};
