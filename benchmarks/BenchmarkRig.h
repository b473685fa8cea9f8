#pragma once

#include "LumaireVerbProcessor.h"
#include "ParameterTable.h"
#include "literal/LumaireVerbDSP.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// One reverb type at one rate, played through the real processor and through
// the literal baseline side by side. Both read the same live parameter values
// at the start of each block, so as long as they are given the same blocks
// their outputs must be bit-identical.
class BenchmarkRig
{
public:
    BenchmarkRig (int reverbType, double sampleRate);

    // Host automation: reaches both at the start of their next block.
    void setParameter (const char* id, float value);

    // Plays a whole signal in place, in blocks of the given size.
    void playEngine (std::vector<float>& left, std::vector<float>& right, int blockSize);
    void playLiteral (std::vector<float>& left, std::vector<float>& right, int blockSize);

    void processEngineBlock (float* left, float* right, int numSamples);
    void processLiteralBlock (float* left, float* right, int numSamples);

private:
    LumaireVerbProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    std::unique_ptr<literal::LumaireVerbDSP> literalEngine = std::make_unique<literal::LumaireVerbDSP>();
    std::array<std::atomic<float>*, numParameters> liveValues {};
    std::array<float, numParameters> literalLastPushed {};
};
