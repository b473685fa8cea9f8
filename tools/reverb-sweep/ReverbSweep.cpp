// lumaire-reverb-sweep: drives each reverb network, and the whole engine,
// with hot noise and then silence at every corner of size, decay and dampen
// (0 and 100 % each) at 44.1 and 192 kHz, and reports peaks, the level at the
// end of the silence and whether everything stayed a finite number. Then it
// measures the decay time (RT60) of each reverb type at the default settings
// from an impulse at 44.1 kHz.
//
//   lumaire-reverb-sweep [hot seconds = 60] [silent seconds = 30]
//   lumaire-reverb-sweep --tail-table
//
// The second form measures, for each network alone at 44.1 kHz, how many
// steps a unit impulse's response takes to fall 90 dB below its peak for
// good, at the grid points of ReverbTail, and prints the tables that
// source/dsp/ReverbTail.cpp holds.

#include "BloomNetwork.h"
#include "DattorroNetwork.h"
#include "LcgNoise.h"
#include "LumaireVerbDSP.h"
#include "ReverbCorner.h"
#include "ReverbCycle.h"
#include "ReverbTail.h"
#include "ReverbType.h"
#include "ScopedFlushToZero.h"
#include "StereoChunk.h"
#include "Verbity2Network.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Noise four times full scale at a network's input, to push the feedback paths hard.
constexpr double networkNoiseAmplitude = 4.0; // full-scale units at the network input
constexpr double engineNoiseAmplitude = 1.0;  // full scale at the plug-in input
// The length of the window at the very end of the silence in which endLevel is taken.
constexpr double endWindowSeconds = 0.1;

// hotPeak covers the noise, silentPeak the silence after it, and endLevel only the last
// endWindowSeconds. largestStored and part of finite come from inspect, which reads the network's
// memory after the run.
struct Report
{
    double hotPeak = 0.0, silentPeak = 0.0, endLevel = 0.0, largestStored = 0.0;
    bool finite = true;
};

// Runs a network or the engine over a chunk of samples in place.
using ChunkProcess = std::function<void (StereoChunk&, int)>;

// For example, 60 s hot and 30 s silent at 44100 Hz give hot = 2646000 and total = 3969000, and
// endLevel covers the last 4410 samples.
Report drive (double sampleRate, double hotSeconds, double silentSeconds, double amplitude, const ChunkProcess& process)
{
    // Separate seeds give the two channels different noise, and the same noise on every run.
    LcgNoise left (17u), right (23u);
    const long hot = (long) (hotSeconds * sampleRate);
    const long total = hot + (long) (silentSeconds * sampleRate);
    const long endStart = total - (long) (endWindowSeconds * sampleRate);
    Report r;
    StereoChunk chunk;
    for (long start = 0; start < total; start += StereoChunk::maxSamples)
    {
        // The last chunk may be shorter than maxSamples.
        const int count = (int) std::min<long> (StereoChunk::maxSamples, total - start);
        for (int k = 0; k < count; ++k)
        {
            const bool isHot = start + k < hot;
            chunk.left[k] = isHot ? amplitude * left.next() : 0.0;
            chunk.right[k] = isHot ? amplitude * right.next() : 0.0;
        }
        process (chunk, count);
        for (int k = 0; k < count; ++k)
        {
            const long n = start + k;
            const double uL = chunk.left[k], uR = chunk.right[k];
            const double level = std::max (std::abs (uL), std::abs (uR));
            // Once a sample is NaN or infinite, finite stays false for the rest of the run.
            r.finite = r.finite && std::isfinite (uL) && std::isfinite (uR);
            // A reference to whichever peak this sample belongs to, so one update line serves
            // both.
            double& peak = n < hot ? r.hotPeak : r.silentPeak;
            peak = std::max (peak, level);
            if (n >= endStart)
                r.endLevel = std::max (r.endLevel, level);
        }
    }
    return r;
}

// Scans the network's memory after the run, so a value that blew up inside the memory counts even
// if it never reached the output.
void inspect (const std::vector<float>& memory, Report& r)
{
    for (float x : memory)
    {
        r.finite = r.finite && std::isfinite (x);
        r.largestStored = std::max (r.largestStored, (double) std::abs (x));
    }
}

void printReport (const char* what, double sampleRate, const ReverbCorner& c, const Report& r, const char* note = "")
{
    std::printf ("%-9s %6.0f Hz  size %3.0f decay %3.0f dampen %3.0f | peak %10.4g  silent peak %10.4g  end %10.4g"
                 "  stored %10.4g  %s %s\n",
                 what, sampleRate, c.size, c.decay, c.dampen, r.hotPeak, r.silentPeak, r.endLevel, r.largestStored,
                 r.finite ? "finite" : "NOT FINITE", note);
    std::fflush (stdout);
}

// Verbity2 and Bloom: networks that step on the reverb cycle.
template <typename Network>
Report sweepCycledNetwork (double sampleRate, const ReverbCorner& c, double hot, double silent)
{
    // The vector owns the network's memory and the network only gets its pointer, so the vector
    // must outlive the network's use; both live in this function.
    std::vector<float> memory (Network::regionLength);
    Network network;
    ReverbCycle cycle (ReverbCycle::lengthForRate (sampleRate));
    network.prepare (memory.data());
    // Coefficients are set after prepare and before any processing.
    network.updateCoefficients (c.size, c.decay, c.dampen);
    Report r = drive (sampleRate, hot, silent, networkNoiseAmplitude,
                      [&] (StereoChunk& chunk, int n) { network.process (chunk, n, cycle); });
    inspect (memory, r);
    return r;
}

Report sweepDattorro (double sampleRate, const ReverbCorner& c, double hot, double silent)
{
    std::vector<float> memory (DattorroNetwork::regionLength);
    DattorroNetwork network;
    network.prepare (memory.data(), sampleRate);
    network.updateCoefficients (c.size, c.decay, c.dampen);
    Report r = drive (sampleRate, hot, silent, networkNoiseAmplitude,
                      [&] (StereoChunk& chunk, int n) { network.process (chunk, n); });
    inspect (memory, r);
    return r;
}

// The extra settings are applied after the defaults here, so they override them. slider() runs
// once after all the settings are in.
std::unique_ptr<LumaireVerbDSP> preparedEngine (double sampleRate, int type, const ReverbCorner& c,
                                                std::initializer_list<std::pair<int, double>> extra)
{
    auto dsp = std::make_unique<LumaireVerbDSP>();
    dsp->prepare (sampleRate);
    const std::pair<int, double> settings[] = { { LumaireVerbDSP::reverbType, (double) type },
                                                { LumaireVerbDSP::reverbSize, c.size },
                                                { LumaireVerbDSP::reverbDecay, c.decay },
                                                { LumaireVerbDSP::reverbDampen, c.dampen },
                                                { LumaireVerbDSP::reverbMix, 100.0 } };
    for (const auto& [number, value] : settings)
        dsp->setSliderInput (number, value);
    for (const auto& [number, value] : extra)
        dsp->setSliderInput (number, value);
    dsp->slider();
    return dsp;
}

// A chunk through the engine's block entry point, as float samples.
void processEngineChunk (LumaireVerbDSP& dsp, StereoChunk& chunk, int n)
{
    // The stack buffers hold at most maxSamples, so n must not exceed it.
    float left[StereoChunk::maxSamples], right[StereoChunk::maxSamples];
    for (int k = 0; k < n; ++k)
    {
        left[k] = (float) chunk.left[k];
        right[k] = (float) chunk.right[k];
    }
    float* channels[] = { left, right };
    dsp.processBlock (channels, 2, n);
    for (int k = 0; k < n; ++k)
    {
        chunk.left[k] = left[k];
        chunk.right[k] = right[k];
    }
}

Report sweepEngine (double sampleRate, int type, const ReverbCorner& c, double hot, double silent)
{
    // Delay feedback at 95 % adds a second long-lived feedback path on top of the reverb.
    auto dsp = preparedEngine (sampleRate, type, c, { { LumaireVerbDSP::delayFeedback, 95.0 } });
    Report r = drive (sampleRate, hot, silent, engineNoiseAmplitude,
                      [&] (StereoChunk& chunk, int n) { processEngineChunk (*dsp, chunk, n); });
    inspect (dsp->getMemory(), r);
    return r;
}

// ---------------------------------------------------------------------------
// Decay time from the energy decay curve (backward-integrated squared
// response), by a straight-line fit between -5 dB and the given end.
double decayTime (const std::vector<double>& energy, double sampleRate, double endDb)
{
    // Sums backwards, so curve[i] is the energy from sample i to the end and curve[0] is the
    // total.
    std::vector<double> curve (energy.size());
    double sum = 0.0;
    for (size_t i = energy.size(); i-- > 0;)
        curve[i] = (sum += energy[i]);
    // The negated test also returns NaN when the sum is NaN, not only when it is zero.
    if (! (sum > 0.0))
        return NAN;

    double count = 0, sumT = 0, sumDb = 0, sumTT = 0, sumTDb = 0;
    bool reachedEnd = false;
    for (size_t i = 0; i < curve.size(); ++i)
    {
        // dB relative to the total energy. The fit uses the samples from -5 dB down to endDb: -25
        // gives T20 and -35 gives T30.
        const double db = 10.0 * std::log10 (curve[i] / sum);
        if (db > -5.0)
            continue;
        if (db < endDb)
        {
            reachedEnd = true;
            break;
        }
        const double t = (double) i / sampleRate;
        count += 1;
        sumT += t;
        sumDb += db;
        sumTT += t * t;
        sumTDb += t * db;
    }
    // NaN when the curve never reached endDb within the record, or when there are too few points
    // to fit.
    if (! reachedEnd || count < 2)
        return NAN;
    const double slope = (count * sumTDb - sumT * sumDb) / (count * sumTT - sumT * sumT);
    // The slope is in dB per second, so a slope of -30 dB/s gives a 60 dB decay in 2 s.
    return -60.0 / slope;
}

void printDecayTimes (const char* what, const std::vector<double>& energy, double sampleRate)
{
    std::printf ("  %-44s T20 %7.2f s   T30 %7.2f s\n", what, decayTime (energy, sampleRate, -25.0),
                 decayTime (energy, sampleRate, -35.0));
    std::fflush (stdout);
}

// The squared output of a unit impulse, sample by sample.
std::vector<double> impulseEnergy (double seconds, double sampleRate, const ChunkProcess& process)
{
    // The samples are the squared left plus squared right output, so the energy is summed over
    // both channels.
    std::vector<double> energy ((size_t) (seconds * sampleRate));
    StereoChunk chunk;
    for (size_t start = 0; start < energy.size(); start += StereoChunk::maxSamples)
    {
        const int count = (int) std::min<size_t> (StereoChunk::maxSamples, energy.size() - start);
        for (int k = 0; k < count; ++k)
            chunk.left[k] = chunk.right[k] = start + (size_t) k == 0 ? 1.0 : 0.0;
        process (chunk, count);
        for (int k = 0; k < count; ++k)
            energy[start + (size_t) k] = chunk.left[k] * chunk.left[k] + chunk.right[k] * chunk.right[k];
    }
    return energy;
}

std::vector<double> engineImpulseEnergy (int type, double seconds, std::initializer_list<std::pair<int, double>> extra)
{
    constexpr double sampleRate = 44100.0;
    auto dsp = preparedEngine (sampleRate, type, { 75.0, 65.0, 25.0 }, extra);
    StereoChunk silence {};
    // About one second of silence runs through first, as the loop's comment says, so that
    // transition does not show in the measured decay.
    for (int n = 0; n < (int) sampleRate; n += StereoChunk::maxSamples) // let the mix smoother settle
        processEngineChunk (*dsp, silence, StereoChunk::maxSamples);
    return impulseEnergy (seconds, sampleRate, [&] (StereoChunk& chunk, int n) { processEngineChunk (*dsp, chunk, n); });
}

std::vector<double> networkImpulseEnergy (int type, double seconds)
{
    constexpr double sampleRate = 44100.0;
    // One memory large enough for any of the three networks; only the network chosen by type is
    // prepared and processed.
    std::vector<float> memory (std::max ({ Verbity2Network::regionLength, BloomNetwork::regionLength,
                                           DattorroNetwork::regionLength }));
    ReverbCycle cycle;
    Verbity2Network verbity2;
    BloomNetwork bloom;
    DattorroNetwork dattorro;
    if (type == 0)
        verbity2.prepare (memory.data());
    else if (type == 1)
        bloom.prepare (memory.data());
    else
        dattorro.prepare (memory.data(), sampleRate);
    verbity2.updateCoefficients (75.0, 65.0, 25.0);
    bloom.updateCoefficients (75.0, 65.0, 25.0);
    dattorro.updateCoefficients (75.0, 65.0, 25.0);

    return impulseEnergy (seconds, sampleRate, [&] (StereoChunk& chunk, int n) {
        if (type == 0)
            verbity2.process (chunk, n, cycle);
        else if (type == 1)
            bloom.process (chunk, n, cycle);
        else
            dattorro.process (chunk, n);
    });
}
// ---------------------------------------------------------------------------
// Tails: steps until the response to a unit impulse has fallen 90 dB below
// its peak and stayed there for as long again (and at least ten seconds);
// ReverbTail::neverFalls when it is still above after five minutes.
long stepsToFall90dB (const ChunkProcess& process)
{
    constexpr double rate = 44100.0;
    // -90 dB as an amplitude ratio, 10^-4.5 ≈ 3.16e-5.
    const double relativeThreshold = std::pow (10.0, -90.0 / 20.0);
    // At 44100 Hz the cap is 13230000 steps and minimumQuiet is 441000.
    const long cap = (long) (300.0 * rate), minimumQuiet = (long) (10.0 * rate);
    double peak = 0.0;
    long lastLoud = 0;
    StereoChunk chunk;
    for (long start = 0; start < cap; start += StereoChunk::maxSamples)
    {
        for (int k = 0; k < StereoChunk::maxSamples; ++k)
            chunk.left[k] = chunk.right[k] = start + k == 0 ? 1.0 : 0.0;
        process (chunk, StereoChunk::maxSamples);
        for (int k = 0; k < StereoChunk::maxSamples; ++k)
        {
            const double level = std::max (std::abs (chunk.left[k]), std::abs (chunk.right[k]));
            peak = std::max (peak, level);
            if (! (level <= peak * relativeThreshold)) // a number that is not counts as loud
                lastLoud = start + k;
        }
        // Checked at the end of each chunk. If the last loud sample was at 2 s, the response must
        // stay quiet for more than the 10 s minimum after it; if it was at 20 s, for more than 20
        // s.
        if (start - lastLoud > std::max (minimumQuiet, lastLoud))
            return lastLoud + 1;
    }
    // Returned when the response is still above -90 dB after 300 s.
    return ReverbTail::neverFalls;
}

// Verbity2 or Bloom, stepping once per sample.
template <typename Network>
long cycledTailSteps (double size, double decay, double dampen)
{
    std::vector<float> memory (Network::regionLength);
    Network network;
    ReverbCycle cycle;
    network.prepare (memory.data());
    network.updateCoefficients (size, decay, dampen);
    return stepsToFall90dB ([&] (StereoChunk& chunk, int n) { network.process (chunk, n, cycle); });
}

long dattorroTailSteps (double size, double decay, double dampen)
{
    std::vector<float> memory (DattorroNetwork::regionLength);
    DattorroNetwork network;
    network.prepare (memory.data(), 44100.0);
    network.updateCoefficients (size, decay, dampen);
    return stepsToFall90dB ([&] (StereoChunk& chunk, int n) { network.process (chunk, n); });
}

// Prints a C++ array definition nested [size][decay][dampen], calling measure once for each grid
// point. Output is flushed after each row, so a long run shows its progress.
template <size_t numSizes, size_t numDecays, size_t numDampens, typename Measure>
void printTailTable (const char* name, const double (&sizes)[numSizes], const double (&decays)[numDecays],
                     const double (&dampens)[numDampens], Measure&& measure)
{
    std::printf ("// %s: [size][decay][dampen]\nconstexpr int %s[%zu][%zu][%zu] = {\n", name, name, numSizes, numDecays,
                 numDampens);
    for (double size : sizes)
    {
        std::printf ("    { // size %g\n", size);
        for (double decay : decays)
        {
            std::printf ("        {");
            for (size_t i = 0; i < numDampens; ++i)
                std::printf ("%s%ld", i == 0 ? " " : ", ", measure (size, decay, dampens[i]));
            std::printf (" }, // decay %g\n", decay);
            std::fflush (stdout);
        }
        std::printf ("    },\n");
    }
    std::printf ("};\n\n");
}

void printTailTables()
{
    printTailTable ("verbity2Steps", ReverbTail::verbity2Sizes, ReverbTail::verbity2Decays, ReverbTail::verbity2Dampens,
                    cycledTailSteps<Verbity2Network>);
    printTailTable ("bloomSteps", ReverbTail::bloomSizes, ReverbTail::bloomDecays, ReverbTail::bloomDampens,
                    cycledTailSteps<BloomNetwork>);
    printTailTable ("dattorroSteps", ReverbTail::dattorroSizes, ReverbTail::dattorroDecays, ReverbTail::dattorroDampens,
                    dattorroTailSteps);
}
} // namespace

int main (int argc, char** argv)
{
    // The table mode ignores the hot and silent arguments.
    if (argc > 1 && std::string (argv[1]) == "--tail-table")
    {
        ScopedFlushToZero flushToZero;
        printTailTables();
        return 0;
    }

    // atof reads text that is not a number as 0.
    const double hot = argc > 1 ? std::atof (argv[1]) : 60.0;
    const double silent = argc > 2 ? std::atof (argv[2]) : 30.0;
    ScopedFlushToZero flushToZero; // as the plug-in sets it around every block

    std::printf ("Networks: %.0f s of noise (+-%.0f), then %.0f s of silence\n", hot, networkNoiseAmplitude, silent);
    for (double sampleRate : { 44100.0, 192000.0 })
        for (const ReverbCorner& c : ReverbCorner::all())
        {
            printReport ("Verbity2", sampleRate, c, sweepCycledNetwork<Verbity2Network> (sampleRate, c, hot, silent));
            printReport ("Bloom", sampleRate, c, sweepCycledNetwork<BloomNetwork> (sampleRate, c, hot, silent));
            const Report d = sweepDattorro (sampleRate, c, hot, silent);
            // The note flags Dattorro runs whose stored values reached at least half of tankLimit.
            printReport ("Dattorro", sampleRate, c, d,
                         d.largestStored >= 0.5 * DattorroNetwork::tankLimit ? "(tank held at its limit)" : "");
        }

    std::printf ("\nWhole engine: %.0f s of full-scale noise, delay feedback 95 %%, reverb mix 100 %%, then %.0f s of silence\n",
                 hot, silent);
    for (double sampleRate : { 44100.0, 192000.0 })
        for (int type = 0; type <= 2; ++type)
            for (const ReverbCorner& c : ReverbCorner::all())
                printReport (reverbTypeNames[type], sampleRate, c, sweepEngine (sampleRate, type, c, hot, silent));

    std::printf ("\nDecay times at size 75, decay 65, dampen 25, 44.1 kHz, from a unit impulse\n");
    constexpr double recordSeconds = 60.0;
    for (int type = 0; type <= 2; ++type)
    {
        std::printf ("%s\n", reverbTypeNames[type]);
        // Three decay measurements per type: the network alone, the engine with chorus and delay
        // off, and the engine with its other settings at their defaults.
        printDecayTimes ("network alone", networkImpulseEnergy (type, recordSeconds), 44100.0);
        printDecayTimes ("engine, mix 100, chorus and delay off",
                         engineImpulseEnergy (type, recordSeconds, { { LumaireVerbDSP::chorusLevel, 0.0 },
                                                                     { LumaireVerbDSP::delayMix, 0.0 } }),
                         44100.0);
        printDecayTimes ("engine, mix 100, other settings default", engineImpulseEnergy (type, recordSeconds, {}), 44100.0);
    }
    return 0;
}
