/*
 * Drives the processor and a literal engine from one set of parameter values and feeds them blocks
 * cut the same way. The constructor caches pointers to the processor's live values, sets the
 * reverb type through the host path, prepares both sides and pushes every value to the literal
 * engine once. After that, each literal block pushes only the values that differ from
 * literalLastPushed.
 */
#include "BenchmarkRig.h"

#include "ParameterPush.h"
#include "ScopedFlushToZero.h"

#include <algorithm>

namespace
{
constexpr int largestBlock = 4096;
}

BenchmarkRig::BenchmarkRig (int reverbType, double sampleRate)
{
    for (size_t i = 0; i < parameterTable.size(); ++i)
        liveValues[i] = processor.parameters.getRawParameterValue (parameterTable[i].id);

    setParameter ("reverbType", (float) reverbType);
    processor.prepareToPlay (sampleRate, largestBlock);

    // The baseline is prepared the way the processor prepares its engine.
    literalEngine->prepare (sampleRate);
    pushParameters (liveValues, literalLastPushed, *literalEngine, PushKind::full);
}

void BenchmarkRig::setParameter (const char* id, float value)
{
    processor.parameters.getParameter (id)->setValueNotifyingHost (
        processor.parameters.getParameterRange (id).convertTo0to1 (value));
}

void BenchmarkRig::processEngineBlock (float* left, float* right, int numSamples)
{
    float* channels[] = { left, right };
    // The buffer refers to the caller's arrays instead of copying them, so processBlock writes its
    // output straight into left and right.
    buffer.setDataToReferTo (channels, 2, numSamples);
    processor.processBlock (buffer, midi);
}

void BenchmarkRig::processLiteralBlock (float* left, float* right, int numSamples)
{
    const ScopedFlushToZero flushToZero; // as the processor does around each block
    pushParameters (liveValues, literalLastPushed, *literalEngine, PushKind::changedOnly);
    float* channels[] = { left, right };
    literalEngine->processBlock (channels, 2, numSamples);
}

void BenchmarkRig::playEngine (std::vector<float>& left, std::vector<float>& right, int blockSize)
{
    const int length = (int) left.size();
    // The last block takes whatever is left: a length of 1000 at blockSize 512 gives blocks of 512
    // and 488 samples.
    for (int start = 0; start < length; start += blockSize)
        processEngineBlock (left.data() + start, right.data() + start, std::min (blockSize, length - start));
}

void BenchmarkRig::playLiteral (std::vector<float>& left, std::vector<float>& right, int blockSize)
{
    const int length = (int) left.size();
    for (int start = 0; start < length; start += blockSize)
        processLiteralBlock (left.data() + start, right.data() + start, std::min (blockSize, length - start));
}
