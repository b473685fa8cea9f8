// Cost of the whole engine per block, for each reverb type and common rates.
// Reports "realtime": seconds of audio processed per second of CPU time.

#include "LumaireVerbDSP.h"
#include "ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int noiseBlocks = 64;

// Makes noise that repeats for a given seed. Each step multiplies and adds into the 32-bit seed,
// wrapping modulo 2^32. The top 24 bits, divided by 2^23, give a value in [0, 2), which
// subtracting 1 and halving maps to [-0.5, 0.5).
std::vector<float> makeNoise (std::size_t length, std::uint32_t seed)
{
    std::vector<float> noise (length);
    for (auto& x : noise)
    {
        seed = seed * 1664525u + 1013904223u;
        x = 0.5f * ((float) (seed >> 8) / 8388608.0f - 1.0f);
    }
    return noise;
}

void processBlocks (benchmark::State& state)
{
    // The two arguments combined by ArgsProduct below: type 0, 1 or 2, and one of three rates.
    const double reverbType = (double) state.range (0);
    const double sampleRate = (double) state.range (1);

    ScopedFlushToZero flushToZero;
    auto dsp = std::make_unique<LumaireVerbDSP>();
    dsp->prepare (sampleRate);
    dsp->setSliderInput (LumaireVerbDSP::reverbType, reverbType);
    dsp->slider();

    const auto noiseLeft = makeNoise (blockSize * noiseBlocks, 1);
    const auto noiseRight = makeNoise (blockSize * noiseBlocks, 2);
    std::vector<float> left (blockSize), right (blockSize);
    float* channels[] = { left.data(), right.data() };

    int block = 0;
    const auto nextBlock = [&]
    {
        const auto offset = (std::size_t) (block * blockSize);
        std::copy (noiseLeft.begin() + (long) offset, noiseLeft.begin() + (long) offset + blockSize, left.begin());
        std::copy (noiseRight.begin() + (long) offset, noiseRight.begin() + (long) offset + blockSize, right.begin());
        // Cycles through the 64 prepared blocks, so the input changes for 32768 samples before it
        // repeats.
        block = (block + 1) % noiseBlocks;
    };

    // Let the smoothers settle and the lines fill before measuring.
    for (int i = 0; i < (int) (sampleRate / blockSize); ++i)
    {
        nextBlock();
        dsp->processBlock (channels, 2, blockSize);
    }

    for (auto _ : state)
    {
        nextBlock(); // a 4 KB copy, negligible next to the block
        dsp->processBlock (channels, 2, blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    // The rate counter multiplies the audio seconds per block by the iteration count and divides
    // by the elapsed time; at 48000 Hz one block is 512 / 48000, about 10.7 ms of audio.
    state.counters["realtime"] = benchmark::Counter (blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
    // Any type other than 0 or 1 is labelled Dattorro.
    state.SetLabel (reverbType == 0.0 ? "Verbity2" : reverbType == 1.0 ? "Bloom" : "Dattorro");
}
} // namespace

BENCHMARK (processBlocks)
    ->ArgNames ({ "type", "rate" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 44100, 48000, 96000 } })
    ->Unit (benchmark::kMicrosecond);
