#pragma once

#include <string>

// What loading a module and making one instance ready to play cost one
// fresh process: wall and CPU time from before the module was opened to
// after the instance was prepared, and how many processes it started.
struct InstanceCost
{
    double wallMilliseconds = 0.0;
    double cpuMilliseconds = 0.0;
    int processesStarted = 0;
    std::string error; // empty when the instance was made and prepared
};

// The sample rate and block size every instance is prepared for.
inline constexpr double preparedSampleRate = 44100.0;
inline constexpr unsigned preparedBlockSize = 512;
