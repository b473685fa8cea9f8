#pragma once

#include <ctime>

// CPU time of the calling thread in nanoseconds: unlike wall time it does not
// count the moments the thread is not running, which matters on a machine
// shared with other work.
inline double threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1e9 + (double) now.tv_nsec;
}
