/*
 * Records monotonic wall time and CPU time for all threads of the process when it is constructed.
 * stop reports both differences in milliseconds, together with the count from the process watch
 * constructed with it.
 */
#include "CostStopwatch.h"

#include <ctime>

CostStopwatch::CostStopwatch() : wallStart (wallNow()), cpuStart (cpuNow()) {}

InstanceCost CostStopwatch::stop() const
{
    InstanceCost cost;
    cost.wallMilliseconds = (wallNow() - wallStart) * 1e3;
    cost.cpuMilliseconds = (cpuNow() - cpuStart) * 1e3;
    cost.processesStarted = processes.processesStarted();
    return cost;
}

double CostStopwatch::wallNow()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

double CostStopwatch::cpuNow()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}
