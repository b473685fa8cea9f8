/*
 * Formats the results. A header gives the date, processor, thread count and the build's
 * __VERSION__ string, and each row is printed fixed-width and flushed as soon as it arrives. A
 * footer explains the columns, then the tiny-input table follows, and the rows can also be written
 * as CSV. Stats reduces repeated runs to a minimum and a median.
 */
#include "ResultTable.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

namespace
{
// Returns the text after the colon and its following blank on the first "model name" line of
// /proc/cpuinfo; a missing file or line gives the fallback.
std::string processorModel()
{
    std::ifstream cpuinfo ("/proc/cpuinfo");
    std::string line;
    while (std::getline (cpuinfo, line))
        if (line.rfind ("model name", 0) == 0)
            return line.substr (line.find (':') + 2);
    return "unknown processor";
}

// Today's date in UTC, as year-month-day.
std::string today()
{
    char text[32];
    const std::time_t now = std::time (nullptr);
    std::strftime (text, sizeof text, "%Y-%m-%d", std::gmtime (&now));
    return text;
}
} // namespace

// Takes the values by copy so it can sort them, and an empty set gives zeros. With five values the
// median is the third; with four it is the mean of the middle two, so 1, 2, 4, 9 gives 3.
Stats Stats::of (std::vector<double> values)
{
    Stats s;
    if (values.empty())
        return s;
    std::sort (values.begin(), values.end());
    s.minimum = values.front();
    const size_t middle = values.size() / 2;
    s.median = values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    return s;
}

void ResultTable::printHeader (int runs, double seconds) const
{
    std::printf ("Lumaire Verb benchmark, %s, %s (%u threads), %s\n", today().c_str(), processorModel().c_str(),
                 std::thread::hardware_concurrency(), __VERSION__);
    std::printf ("ns per stereo sample, minimum / median of %d runs of %.2f s of noise, CPU time of the thread\n\n", runs,
                 seconds);
    // The two header lines share the rows' column widths, so a width changed in printRow must be
    // changed here too.
    std::printf ("%-8s %6s %5s | %15s %5s | %15s | %7s | %5s %6s %6s | %15s | %8s | %4s %6s\n", "", "", "", "engine", "",
                 "literal", "speed-", "floor", "engine", "serial", "block, us", "decayed", "", "");
    std::printf ("%-8s %6s %5s | %7s %7s %5s | %7s %7s | %7s | %5s %6s %6s | %7s %7s | %8s | %4s %6s\n", "type", "rate",
                 "block", "min", "median", "x RT", "min", "median", "up", "ns", "/floor", "ns", "14 chg", "plain", "silence",
                 "bits", "allocs");
    std::fflush (stdout);
}

void ResultTable::printRow (const Row& r) const
{
    // A serial time of 0 or less prints as a dash.
    char serial[16] = "     -";
    if (r.serialNanoseconds > 0.0)
        std::snprintf (serial, sizeof serial, "%6.1f", r.serialNanoseconds);
    // An undecayed silence adds the star the footer explains, and a mismatch prints DIFF instead
    // of same.
    std::printf ("%-8s %6.0f %5d | %7.1f %7.1f %5.0f | %7.1f %7.1f | %6.2fx | %5.1f %6.2f %s | %7.1f %7.1f | %7.1f%s | %4s %6ld\n",
                 r.type, r.sampleRate, r.blockSize, r.engine.minimum, r.engine.median, r.realtimeFactor(),
                 r.literal.minimum, r.literal.median, r.speedUp(), r.floorNanoseconds, r.overFloor(), serial,
                 r.changeBlockMicros, r.plainBlockMicros, r.silenceNanoseconds, r.silenceDecayed ? " " : "*",
                 r.identical ? "same" : "DIFF", r.allocations);
    std::fflush (stdout);
}

void ResultTable::printFooter() const
{
    std::printf ("\nspeed-up: literal min / engine min; floor: the sines and arc sines the engine makes per "
                 "sample, alone;\n/floor: engine min / floor; serial: Bloom's chain of sine, all-passes and feedback "
                 "alone, which one step\ncannot begin before the last has ended; x RT: seconds of audio per second "
                 "(engine min).\n14 chg: a block in which all fourteen parameters change (the reverb type back to this "
                 "row's),\nplain: the block after it (its changes still crossfading); decayed silence: after the output has been exact zeros for a "
                 "second\n(* where twenty minutes of silence did not get there); bits: engine and literal outputs "
                 "bit-identical at held settings;\nallocs: heap allocations inside the processor's processBlock.\n");
}

double TinyRow::worstAgainstSilence() const
{
    // Silence is entry 0 and the other three entries are compared with it: 10 ns of silence
    // against 12, 30 and 11 ns gives 3.0.
    return *std::max_element (std::begin (nanoseconds) + 1, std::end (nanoseconds)) / nanoseconds[0];
}

void ResultTable::printTinyInputs() const
{
    std::printf ("\nInput far below hearing, ns per stereo sample (minimum of the runs), against silence\n\n");
    std::printf ("%-8s %6s %5s | %8s %8s %9s %8s | %9s\n", "type", "rate", "block", "silence", "1e-38", "subnormal",
                 "DC 1e-30", "worst/sil");
    for (const auto& r : tinyRows)
        std::printf ("%-8s %6.0f %5d | %8.1f %8.1f %9.1f %8.1f | %9.2f\n", r.type, r.sampleRate, r.blockSize, r.nanoseconds[0],
                     r.nanoseconds[1], r.nanoseconds[2], r.nanoseconds[3], r.worstAgainstSilence());
}

bool ResultTable::writeCsv (const std::string& path) const
{
    std::FILE* file = std::fopen (path.c_str(), "w");
    if (file == nullptr)
        return false;
    // Columns follow the printed row's order, with booleans written as 0 or 1 and the serial time
    // written as its number even where the table shows a dash.
    std::fprintf (file, "type,rate,block,engine_ns_min,engine_ns_median,realtime_factor,literal_ns_min,literal_ns_median,"
                        "speed_up,floor_ns,engine_over_floor,serial_ns,change_block_us,plain_block_us,decayed_silence_ns,"
                        "silence_decayed,identical,allocations\n");
    for (const auto& r : rows)
        std::fprintf (file, "%s,%.0f,%d,%.3f,%.3f,%.1f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d,%d,%ld\n", r.type,
                      r.sampleRate, r.blockSize, r.engine.minimum, r.engine.median, r.realtimeFactor(), r.literal.minimum,
                      r.literal.median, r.speedUp(), r.floorNanoseconds, r.overFloor(), r.serialNanoseconds, r.changeBlockMicros,
                      r.plainBlockMicros, r.silenceNanoseconds, r.silenceDecayed ? 1 : 0, r.identical ? 1 : 0,
                      r.allocations);
    // Returning fclose's result makes a failed final write report false as well.
    return std::fclose (file) == 0;
}

bool ResultTable::allIdenticalWithoutAllocations() const
{
    // All rows must be bit-identical and free of allocations; an empty table passes, since all_of
    // holds over no rows.
    return std::all_of (rows.begin(), rows.end(), [] (const Row& r) { return r.identical && r.allocations == 0; });
}
