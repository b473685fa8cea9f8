// lumaire-soak: the long soak of the whole engine at extreme settings. For
// each reverb type and sample rate it runs full-scale noise, a full-scale
// square wave and impulses at every corner of size, decay, dampen, width,
// mix, high-pass, low-pass and delay feedback, and random automation of all
// fourteen parameters with reverb-type switches in ringing tails. Per case it
// reports the output peak, whether anything was not a finite number, and the
// processing cost per stereo sample. It fails when a case is not finite or
// its peak exceeds the stated ceiling.
//
//   lumaire-soak [--seconds S] [--automation-seconds S] [--rates R,R,...]
//                [--types T,T,...] [--signals noise,square,impulses]
//                [--corners all|none|N,N,...] [--ceiling PEAK] [--jobs N]
//
// Defaults: ten minutes of audio per case, all four rates (8, 44.1, 96 and
// 192 kHz), all three types (0 Verbity2, 1 Bloom, 2 Dattorro), all three
// signals, all 256 corners (a corner N, 0 to 255, has parameter i of size,
// decay, dampen, width, mix, high-pass, low-pass, feedback at its upper end
// when bit i of N is set), the stated ceiling, one job. A zero length skips
// those cases.

#include "ReverbType.h"
#include "SoakRunner.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Output peak that no case may exceed, in full-scale units (+60 dBFS). It is
// this high for Verbity2: its lines gain five at every one of its five
// stages, and at a high decay with short lines a steady tone drives them up
// to the runaway guard.
constexpr double statedCeiling = 1024.0;

std::vector<int> allCorners()
{
    std::vector<int> corners (SoakCorner::count);
    for (int bits = 0; bits < SoakCorner::count; ++bits)
        corners[(size_t) bits] = bits;
    return corners;
}

struct Options
{
    double seconds = 600.0;
    double automationSeconds = 600.0;
    std::vector<double> rates { 8000.0, 44100.0, 96000.0, 192000.0 };
    std::vector<int> types { 0, 1, 2 };
    std::vector<SoakSignal::Kind> signals { SoakSignal::Kind::noise, SoakSignal::Kind::square,
                                            SoakSignal::Kind::impulses };
    std::vector<int> corners = allCorners();
    double ceiling = statedCeiling;
    int jobs = 1;
};

struct Case
{
    int type = 0;
    double rate = 0.0;
    bool automation = false;
    SoakSignal::Kind signal = SoakSignal::Kind::noise;
    SoakCorner corner;
    SoakResult result;

    std::string describe() const
    {
        char text[200];
        std::snprintf (text, sizeof (text), "%-8s %6.0f Hz  %-10s %s", reverbTypeNames[type], rate,
                       automation ? "automation" : SoakSignal::name (signal),
                       automation ? "all fourteen parameters" : corner.describe().c_str());
        return text;
    }

    bool holds (const Options& options) const { return result.finite && result.peak <= options.ceiling; }
};

template <typename T>
std::vector<T> parseList (const char* text)
{
    std::vector<T> values;
    std::stringstream stream (text);
    for (std::string item; std::getline (stream, item, ',');)
        values.push_back ((T) std::atof (item.c_str()));
    return values;
}

[[noreturn]] void usage()
{
    std::fprintf (stderr, "usage: lumaire-soak [--seconds S] [--automation-seconds S] [--rates R,R,...] "
                          "[--types T,T,...] [--signals noise,square,impulses] [--corners all|none|N,N,...] "
                          "[--ceiling PEAK] [--jobs N]\n");
    std::exit (2);
}

std::vector<SoakSignal::Kind> parseSignals (const char* text)
{
    std::vector<SoakSignal::Kind> kinds;
    std::stringstream stream (text);
    for (std::string item; std::getline (stream, item, ',');)
    {
        bool known = false;
        for (auto kind : { SoakSignal::Kind::noise, SoakSignal::Kind::square, SoakSignal::Kind::impulses })
            if (item == SoakSignal::name (kind))
            {
                kinds.push_back (kind);
                known = true;
            }
        if (! known)
            usage();
    }
    return kinds;
}

Options parseOptions (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const char* name = argv[i];
        if (i + 1 >= argc)
            usage();
        const char* value = argv[++i];
        if (std::strcmp (name, "--seconds") == 0)
            options.seconds = std::atof (value);
        else if (std::strcmp (name, "--automation-seconds") == 0)
            options.automationSeconds = std::atof (value);
        else if (std::strcmp (name, "--rates") == 0)
            options.rates = parseList<double> (value);
        else if (std::strcmp (name, "--types") == 0)
            options.types = parseList<int> (value);
        else if (std::strcmp (name, "--signals") == 0)
            options.signals = parseSignals (value);
        else if (std::strcmp (name, "--corners") == 0)
        {
            options.corners.clear();
            if (std::strcmp (value, "all") == 0)
                options.corners = allCorners();
            else if (std::strcmp (value, "none") != 0)
                for (int bits : parseList<int> (value))
                    options.corners.push_back (std::clamp (bits, 0, SoakCorner::count - 1));
        }
        else if (std::strcmp (name, "--ceiling") == 0)
            options.ceiling = std::atof (value);
        else if (std::strcmp (name, "--jobs") == 0)
            options.jobs = std::max (1, std::atoi (value));
        else
            usage();
    }
    return options;
}

std::vector<Case> listCases (const Options& options)
{
    std::vector<Case> cases;
    for (int type : options.types)
        for (double rate : options.rates)
        {
            if (options.seconds > 0.0)
                for (auto signal : options.signals)
                    for (int bits : options.corners)
                    {
                        Case c;
                        c.type = type;
                        c.rate = rate;
                        c.signal = signal;
                        c.corner.bits = (unsigned) bits;
                        cases.push_back (c);
                    }
            if (options.automationSeconds > 0.0)
            {
                Case c;
                c.type = type;
                c.rate = rate;
                c.automation = true;
                cases.push_back (c);
            }
        }
    return cases;
}

void run (Case& c, const Options& options)
{
    c.result = c.automation
                   ? SoakRunner::runAutomation (c.type, c.rate, (std::uint32_t) (1000 * c.type + (int) (c.rate / 1000.0)),
                                                options.automationSeconds)
                   : SoakRunner::runSignal (c.type, c.rate, c.signal, c.corner, options.seconds);
}

void printCase (const Case& c, const Options& options)
{
    std::printf ("%s | peak %8.4f  stored %8.4f  %-10s %7.1f ns/sample%s\n", c.describe().c_str(), c.result.peak,
                 c.result.largestStored, c.result.finite ? "finite" : "NOT FINITE", c.result.nanosecondsPerSample(),
                 c.holds (options) ? "" : "  <-- FAILS");
    std::fflush (stdout);
}

// Per type and rate: the largest peak and where it happened, the cost, and
// whether every case held.
void printSummary (const std::vector<Case>& cases, const Options& options)
{
    std::printf ("\nSummary (ceiling %g)\n", options.ceiling);
    for (int type : options.types)
        for (double rate : options.rates)
        {
            const Case* loudest = nullptr;
            double seconds = 0.0;
            long long samples = 0;
            int count = 0, failing = 0;
            for (const auto& c : cases)
                if (c.type == type && c.rate == rate)
                {
                    ++count;
                    failing += c.holds (options) ? 0 : 1;
                    seconds += c.result.processingSeconds;
                    samples += c.result.samples;
                    if (loudest == nullptr || c.result.peak > loudest->result.peak)
                        loudest = &c;
                }
            if (count == 0)
                continue;
            std::printf ("%-8s %6.0f Hz  %4d cases  %s  mean %6.1f ns/sample  largest peak %8.4f (%s)\n", reverbTypeNames[type],
                         rate, count, failing == 0 ? "all hold" : "SOME FAIL", samples > 0 ? 1e9 * seconds / (double) samples : 0.0,
                         loudest->result.peak, loudest->describe().c_str());
        }
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseOptions (argc, argv);
    auto cases = listCases (options);
    std::printf ("%zu cases: %g s of audio per signal case, %g s of automation, %d job(s)\n", cases.size(),
                 options.seconds, options.automationSeconds, options.jobs);

    std::atomic<size_t> next { 0 };
    std::mutex printing;
    const auto worker = [&]
    {
        for (size_t i; (i = next++) < cases.size();)
        {
            run (cases[i], options);
            const std::lock_guard<std::mutex> lock (printing);
            printCase (cases[i], options);
        }
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < options.jobs; ++j)
        threads.emplace_back (worker);
    worker();
    for (auto& t : threads)
        t.join();

    printSummary (cases, options);
    const bool allHold = std::all_of (cases.begin(), cases.end(), [&] (const Case& c) { return c.holds (options); });
    std::printf ("%s\n", allHold ? "Every case finite and within the ceiling." : "SOME CASES FAIL.");
    return allHold ? 0 : 1;
}
