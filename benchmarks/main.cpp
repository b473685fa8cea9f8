// lumaire-benchmark: what the real processor costs per stereo sample, for
// each reverb type, sample rate and block size, next to
//   - the literal baseline (benchmarks/literal: the engine as it stood before
//     its loops were reworked for speed), run in the same process on the same
//     input, with a check that both outputs are bit-identical;
//   - the floor: the maths library calls the engine makes per sample, alone;
//   - the cost of a block in which all fourteen parameters change;
//   - the cost of silence once a tail has decayed to exact zeros;
//   - the heap allocations made inside processBlock (must be 0);
// and, in a second table, the cost of input far below hearing against silence.
//
//   lumaire-benchmark [--runs N] [--seconds S] [--type NAME]... [--rate HZ]...
//                     [--block N]... [--no-silence] [--csv FILE]
//
// Times are CPU time of the benchmark's thread; each figure is the minimum
// and the median of the runs.

#include "AllocationHook.h"
#include "BenchmarkRig.h"
#include "CpuClock.h"
#include "LcgNoise.h"
#include "LibraryCallsFloor.h"
#include "ResultTable.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const auto& typeNames = reverbTypeNames;

struct Options
{
    int runs = 7;
    double seconds = 1.0;
    std::vector<int> types;
    std::vector<double> rates;
    std::vector<int> blocks;
    bool silence = true;
    std::string csvPath;
};

const char* const usage =
    "usage: lumaire-benchmark [--runs N] [--seconds S] [--type Verbity2|Bloom|Dattorro]... [--rate HZ]...\n"
    "                         [--block N]... [--no-silence] [--csv FILE]\n";

bool parse (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--no-silence")
            o.silence = false;
        else if (! hasValue)
            return false;
        else if (arg == "--runs")
            o.runs = std::max (1, std::atoi (argv[++i]));
        else if (arg == "--seconds")
            o.seconds = std::max (0.01, std::atof (argv[++i]));
        else if (arg == "--rate")
            o.rates.push_back (std::atof (argv[++i]));
        else if (arg == "--block")
            o.blocks.push_back (std::max (1, std::atoi (argv[++i])));
        else if (arg == "--csv")
            o.csvPath = argv[++i];
        else if (arg == "--type")
        {
            const std::string name = argv[++i];
            const auto found = std::find_if (std::begin (typeNames), std::end (typeNames), [&] (const char* n) { return name == n; });
            if (found == std::end (typeNames))
                return false;
            o.types.push_back ((int) (found - std::begin (typeNames)));
        }
        else
            return false;
    }
    if (o.types.empty())
        o.types = { 0, 1, 2 };
    if (o.rates.empty())
        o.rates = { 44100.0, 48000.0, 96000.0, 192000.0 };
    if (o.blocks.empty())
        o.blocks = { 32, 512, 4096 };
    return true;
}

std::vector<float> noise (size_t length, std::uint32_t seed)
{
    LcgNoise source (seed);
    std::vector<float> out (length);
    for (auto& x : out)
        x = (float) (0.5 * source.next());
    return out;
}

struct StereoSignal
{
    std::vector<float> left, right;
    bool operator== (const StereoSignal& other) const { return left == other.left && right == other.right; }
};

// Allocations counted over every processBlock of the real processor.
long allocationsInProcessBlock = 0;

template <typename Play>
double timedEngine (Play&& play)
{
    allocationHook::startCounting();
    const double start = threadCpuNanoseconds();
    play();
    const double elapsed = threadCpuNanoseconds() - start;
    allocationsInProcessBlock += allocationHook::stopCounting();
    return elapsed;
}

template <typename Play>
double timed (Play&& play)
{
    const double start = threadCpuNanoseconds();
    play();
    return threadCpuNanoseconds() - start;
}

// The values a host sets in a block where every parameter changes: each
// parameter a third of the way into its range, the reverb type the next one.
float changedValue (const ParameterEntry& p, int reverbType)
{
    if (p.isChoice)
        return (float) ((reverbType + 1) % 3);
    return p.minValue + (p.maxValue - p.minValue) / 3.0f;
}

float settledValue (const ParameterEntry& p, int reverbType) { return p.isChoice ? (float) reverbType : p.defaultValue; }

// Pairs of blocks: one in which all fourteen parameters change (back to the
// row's type and the defaults, after a block at other values), then a block
// without changes, while the changes still crossfade. A rig of its own plays
// them: the engine crossfades where the literal copy jumps, so their bits
// part ways here, and the bit check stays with the runs at held settings.
void measureParameterChanges (int reverbType, double sampleRate, const StereoSignal& input, int blockSize,
                              const Options& o, Row& row)
{
    BenchmarkRig rig (reverbType, sampleRate);
    std::vector<double> changed, plain;
    std::vector<float> left (blockSize), right (blockSize);
    size_t offset = 0;

    const auto playBlock = [&] (bool timeIt) {
        if (offset + (size_t) blockSize > input.left.size())
            offset = 0;
        std::copy_n (input.left.begin() + (long) offset, blockSize, left.begin());
        std::copy_n (input.right.begin() + (long) offset, blockSize, right.begin());
        offset += (size_t) blockSize;
        const double ns = timedEngine ([&] { rig.processEngineBlock (left.data(), right.data(), blockSize); });
        return timeIt ? ns : 0.0;
    };
    const auto setAll = [&] (bool settled) {
        for (const auto& p : parameterTable)
            rig.setParameter (p.id, settled ? settledValue (p, reverbType) : changedValue (p, reverbType));
    };

    for (int pair = 0; pair < std::max (o.runs, 9); ++pair)
    {
        setAll (false);
        playBlock (false);
        playBlock (false);
        setAll (true);
        changed.push_back (playBlock (true));
        plain.push_back (playBlock (true));
    }
    row.changeBlockMicros = Stats::of (changed).minimum / 1000.0;
    row.plainBlockMicros = Stats::of (plain).minimum / 1000.0;
}

// Plays silence until a whole second of output is exact zeros (at most
// twenty minutes of audio), then times silent runs.
void measureDecayedSilence (BenchmarkRig& rig, double sampleRate, int blockSize, const Options& o, Row& row, bool& decayed,
                            bool& triedToDecay)
{
    const auto length = (size_t) (o.seconds * sampleRate);
    if (! triedToDecay)
    {
        triedToDecay = true;
        std::vector<float> left (4096), right (4096);
        double silentSamples = 0.0;
        for (double played = 0.0; played < 1200.0 * sampleRate && silentSamples < sampleRate; played += 4096.0)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            timedEngine ([&] { rig.processEngineBlock (left.data(), right.data(), 4096); });
            const bool silent = std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; })
                                && std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; });
            silentSamples = silent ? silentSamples + 4096.0 : 0.0;
        }
        decayed = silentSamples >= sampleRate;
    }

    std::vector<double> perSample;
    for (int run = 0; run < o.runs; ++run)
    {
        std::vector<float> left (length, 0.0f), right (length, 0.0f);
        perSample.push_back (timedEngine ([&] { rig.playEngine (left, right, blockSize); }) / (double) length);
    }
    row.silenceNanoseconds = Stats::of (perSample).minimum;
    row.silenceDecayed = decayed;
}

// Input far below hearing: silence, noise of normal floats near the smallest
// (1e-38), noise of subnormal floats (1e-40), and a constant 1e-30. The
// processor flushes subnormals to zero, so none of them may cost more than
// silence.
void measureTinyInputs (int reverbType, double sampleRate, int blockSize, const Options& o, ResultTable& table)
{
    const auto length = (size_t) (o.seconds * sampleRate);
    const auto scaled = [&] (float amplitude, std::uint32_t seed) {
        auto signal = noise (length, seed);
        for (auto& x : signal)
            x *= 2.0f * amplitude;
        return signal;
    };
    const StereoSignal inputs[] = {
        { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) },
        { scaled (1.0e-38f, 3u), scaled (1.0e-38f, 4u) },
        { scaled (1.0e-40f, 5u), scaled (1.0e-40f, 6u) },
        { std::vector<float> (length, 1.0e-30f), std::vector<float> (length, 1.0e-30f) },
    };

    TinyRow row;
    row.type = typeNames[reverbType];
    row.sampleRate = sampleRate;
    row.blockSize = blockSize;
    for (size_t i = 0; i < std::size (inputs); ++i)
    {
        BenchmarkRig rig (reverbType, sampleRate);
        std::vector<double> runs;
        for (int run = 0; run < o.runs; ++run)
        {
            StereoSignal signal = inputs[i];
            runs.push_back (timedEngine ([&] { rig.playEngine (signal.left, signal.right, blockSize); }) / (double) length);
        }
        row.nanoseconds[i] = Stats::of (runs).minimum;
    }
    table.add (row);
}

void measure (int reverbType, double sampleRate, const Options& o, ResultTable& table)
{
    const auto length = (size_t) (o.seconds * sampleRate);
    const StereoSignal input { noise (length, 1u), noise (length, 2u) };

    BenchmarkRig rig (reverbType, sampleRate);
    bool identical = true;
    {
        // Fill the lines and let the smoothers settle.
        StereoSignal e = input, l = input;
        timedEngine ([&] { rig.playEngine (e.left, e.right, 512); });
        rig.playLiteral (l.left, l.right, 512);
        identical = e == l;
    }

    std::vector<double> floorRuns;
    for (int run = 0; run < o.runs; ++run)
        floorRuns.push_back (libraryCallsNanoseconds (reverbType, sampleRate, input.left));
    const double floorNanoseconds = Stats::of (floorRuns).minimum;
    std::vector<double> serialRuns;
    for (int run = 0; reverbType == 1 && run < o.runs; ++run)
        serialRuns.push_back (bloomChainNanoseconds (sampleRate, input.left));
    const double serialNanoseconds = Stats::of (serialRuns).minimum;

    std::vector<Row> rows;
    for (int blockSize : o.blocks)
    {
        Row row;
        row.type = typeNames[reverbType];
        row.sampleRate = sampleRate;
        row.blockSize = blockSize;
        row.floorNanoseconds = floorNanoseconds;
        row.serialNanoseconds = serialNanoseconds;
        row.identical = identical;

        const long allocationsBefore = allocationsInProcessBlock;
        std::vector<double> engineRuns, literalRuns;
        for (int run = 0; run < o.runs; ++run)
        {
            StereoSignal e = input, l = input;
            const auto playEngine = [&] { return timedEngine ([&] { rig.playEngine (e.left, e.right, blockSize); }); };
            const auto playLiteral = [&] { return timed ([&] { rig.playLiteral (l.left, l.right, blockSize); }); };
            // Alternate which goes first, so neither always finds the caches warm.
            if (run % 2 == 0)
            {
                engineRuns.push_back (playEngine() / (double) length);
                literalRuns.push_back (playLiteral() / (double) length);
            }
            else
            {
                literalRuns.push_back (playLiteral() / (double) length);
                engineRuns.push_back (playEngine() / (double) length);
            }
            row.identical = row.identical && e == l;
        }
        row.engine = Stats::of (engineRuns);
        row.literal = Stats::of (literalRuns);

        measureParameterChanges (reverbType, sampleRate, input, blockSize, o, row);
        identical = row.identical;
        row.allocations = allocationsInProcessBlock - allocationsBefore;
        rows.push_back (row);
    }

    if (o.silence)
    {
        bool decayed = false, triedToDecay = false;
        for (auto& row : rows)
        {
            const long allocationsBefore = allocationsInProcessBlock;
            measureDecayedSilence (rig, sampleRate, row.blockSize, o, row, decayed, triedToDecay);
            row.allocations += allocationsInProcessBlock - allocationsBefore;
        }
    }

    for (const auto& row : rows)
    {
        table.add (row);
        table.printRow (row);
    }
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::fputs (usage, stderr);
        return 2;
    }
    if (! allocationHook::isInstalled())
    {
        std::fputs ("lumaire-benchmark: the allocation hook is not in place; cannot count allocations\n", stderr);
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    ResultTable table;
    table.printHeader (options.runs, options.seconds);
    for (int type : options.types)
        for (double rate : options.rates)
            measure (type, rate, options, table);
    table.printFooter();

    for (int type : options.types)
        for (double rate : options.rates)
        {
            const bool has512 = std::find (options.blocks.begin(), options.blocks.end(), 512) != options.blocks.end();
            measureTinyInputs (type, rate, has512 ? 512 : options.blocks.front(), options, table);
        }
    table.printTinyInputs();

    if (! options.csvPath.empty() && ! table.writeCsv (options.csvPath))
    {
        std::fprintf (stderr, "lumaire-benchmark: cannot write %s\n", options.csvPath.c_str());
        return 1;
    }
    return table.allIdenticalWithoutAllocations() ? 0 : 1;
}
