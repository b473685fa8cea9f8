/*
 * Runs the engine for a set length, either under a test signal at one corner or under random
 * automation, and gathers a SoakResult. Both runs build a freshly prepared engine at the defaults
 * and hold flush-to-zero for the whole run. Every block passes through a Meter, which times
 * processBlock alone in thread CPU time and tracks the output's peak and finiteness. Its finish()
 * then scans the engine's memory as well.
 */
#include "SoakRunner.h"

#include "LumaireVerbDSP.h"
#include "ParameterTable.h"
#include "RandomAutomation.h"
#include "ScopedFlushToZero.h"

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace
{
constexpr int signalBlockSize = 512;
// Sizes the automation buffers, since nextBlockSize never returns more than 1024.
constexpr int largestBlockSize = 1024;

// Corner bit i drives entry i, so this order must match the short names in describe.
constexpr std::array<LumaireVerbDSP::SliderInput, SoakCorner::numParameters> cornerInputs {
    LumaireVerbDSP::reverbSize, LumaireVerbDSP::reverbDecay, LumaireVerbDSP::reverbDampen, LumaireVerbDSP::width,
    LumaireVerbDSP::reverbMix,  LumaireVerbDSP::highPass,    LumaireVerbDSP::lowPass,      LumaireVerbDSP::delayFeedback,
};

const ParameterEntry& tableEntryFor (int sliderInput)
{
    for (const auto& entry : parameterTable)
        if (entry.sliderInput == sliderInput)
            return entry;
    // An input that is missing from the table falls back to the first entry.
    return parameterTable[0];
}

// The engine with the processor's defaults, as after a prepare and a full push.
std::unique_ptr<LumaireVerbDSP> preparedEngine (double sampleRate, int reverbType)
{
    auto dsp = std::make_unique<LumaireVerbDSP>();
    dsp->prepare (sampleRate);
    for (const auto& entry : parameterTable)
        dsp->setSliderInput (entry.sliderInput, entry.defaultValue);
    // The type overrides the table's value, and one slider() call then recomputes from all the
    // writes.
    dsp->setSliderInput (LumaireVerbDSP::reverbType, (double) reverbType);
    dsp->slider();
    return dsp;
}

// CPU time of the calling thread: the cost stays meaningful when other
// processes share the machine.
double threadSeconds()
{
    timespec now {};
    // Counts only the calling thread's CPU time, so several jobs running at once don't inflate
    // each other's cost.
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1e-9 * (double) now.tv_nsec;
}

class Meter
{
public:
    explicit Meter (LumaireVerbDSP& engine) : dsp (engine) {}

    void process (float* left, float* right, int numSamples)
    {
        float* channels[] = { left, right };
        const double start = threadSeconds();
        dsp.processBlock (channels, 2, numSamples);
        result.processingSeconds += threadSeconds() - start;
        result.samples += numSamples;

        for (int n = 0; n < numSamples; ++n)
        {
            // Once false, finite stays false for the rest of the run.
            result.finite = result.finite && std::isfinite (left[n]) && std::isfinite (right[n]);
            result.peak = std::fmax (result.peak, std::fmax (std::fabs ((double) left[n]), std::fabs ((double) right[n])));
        }
    }

    SoakResult finish()
    {
        for (float x : dsp.getMemory())
        {
            result.finite = result.finite && std::isfinite (x);
            result.largestStored = std::fmax (result.largestStored, std::fabs ((double) x));
        }
        return result;
    }

private:
    LumaireVerbDSP& dsp;
    SoakResult result;
};
} // namespace

int SoakCorner::sliderInput (int index) const { return cornerInputs[(std::size_t) index]; }

double SoakCorner::value (int index) const
{
    const auto& entry = tableEntryFor (sliderInput (index));
    // The bit at this index picks the end of the range: bits 5 (binary 101) puts parameters 0 and
    // 2 at their maximum and the rest at their minimum.
    return (bits >> index) & 1u ? entry.maxValue : entry.minValue;
}

std::string SoakCorner::describe() const
{
    static constexpr const char* shortNames[] = { "size", "decay", "dampen", "width", "mix", "hp", "lp", "fb" };
    std::string text;
    for (int i = 0; i < numParameters; ++i)
    {
        char part[32];
        std::snprintf (part, sizeof (part), "%s%s %g", i > 0 ? " " : "", shortNames[i], value (i));
        text += part;
    }
    return text;
}

SoakResult SoakRunner::runSignal (int reverbType, double sampleRate, SoakSignal::Kind kind, SoakCorner corner,
                                  double seconds)
{
    ScopedFlushToZero flushToZero;
    auto dsp = preparedEngine (sampleRate, reverbType);
    for (int i = 0; i < SoakCorner::numParameters; ++i)
        dsp->setSliderInput (corner.sliderInput (i), corner.value (i));
    dsp->slider();

    SoakSignal signal (kind, sampleRate);
    Meter meter (*dsp);
    std::vector<float> left (signalBlockSize), right (signalBlockSize);
    // The last block holds the remainder: 1000 samples gives one block of 512, then one of 488.
    for (long long remaining = (long long) (seconds * sampleRate); remaining > 0; remaining -= signalBlockSize)
    {
        const int n = (int) std::min<long long> (remaining, signalBlockSize);
        signal.fill (left.data(), right.data(), n);
        meter.process (left.data(), right.data(), n);
    }
    return meter.finish();
}

SoakResult SoakRunner::runAutomation (int reverbType, double sampleRate, std::uint32_t seed, double seconds)
{
    ScopedFlushToZero flushToZero;
    auto dsp = preparedEngine (sampleRate, reverbType);
    RandomAutomation automation (seed, sampleRate);
    Meter meter (*dsp);
    std::vector<float> left (largestBlockSize), right (largestBlockSize);
    for (long long remaining = (long long) (seconds * sampleRate); remaining > 0;)
    {
        // The block is cut short at the end of the run, so exactly the requested number of samples
        // is processed.
        const int n = (int) std::min<long long> (remaining, automation.nextBlockSize());
        remaining -= n;
        automation.fillInput (left.data(), right.data(), n);
        // Per block, the input is filled, the type may switch, and one to three parameters change
        // before any sample is processed.
        automation.advanceTypeSchedule (*dsp, n);
        automation.changeSome (*dsp);
        // A one-sample block can't be split, so it gets only the change at its start.
        if (n < 2)
        {
            meter.process (left.data(), right.data(), n);
            continue;
        }
        const int split = automation.splitOffset (n);
        meter.process (left.data(), right.data(), split);
        // A second change falls between the two halves, so the engine also meets changes inside a
        // host block.
        automation.changeSome (*dsp);
        meter.process (left.data() + split, right.data() + split, n - split);
    }
    return meter.finish();
}
