#pragma once

#include "InstanceCost.h"
#include "ProcessStartWatch.h"

// Times one stretch of work in the calling process, wall and CPU time (all
// threads), and sees whether it started any process.
class CostStopwatch
{
public:
    CostStopwatch();
    InstanceCost stop() const;

private:
    static double wallNow();
    static double cpuNow();

    double wallStart, cpuStart;
    ProcessStartWatch processes;
};
