/*
 * Prints a header naming the renderer, then one Markdown row for each case in table order whose
 * name contains `only`. The first case whose renderer cannot start stops the report.
 */
#include "ClickReport.h"

#include "ClickMeasurement.h"

#include <cstdio>

bool printClickReport (ClickRenderer& renderer, const std::string& only)
{
    std::printf ("Through %s: energy above 3 kHz that each move adds, in 10 ms frames, the most in any frame\n\n",
                 renderer.describe().c_str());
    std::printf ("| change | over the held settings | over the render without the change |\n|---|---|---|\n");
    for (const auto& clickCase : ClickCase::table (ClickMeasurement::blockSize, ClickMeasurement::sampleRate))
    {
        if (! only.empty() && clickCase.name.find (only) == std::string::npos)
            continue;
        const auto result = ClickMeasurement::measure (renderer, clickCase);
        if (! result)
            return false;
        std::printf ("| %s | %+.1f dB | %+.1f dB |\n", clickCase.name.c_str(), result->addedDb, result->overUnchangedDb);
        // Flushing lets each row appear as soon as its case is measured.
        std::fflush (stdout);
    }
    return true;
}
