#pragma once

#include <sys/resource.h>

#include <dirent.h>

#include <fstream>
#include <string>

// Whether the calling process started other processes since the watch was
// made: a child still there (of any of its threads), or one that ended and
// was waited for, whose page faults the kernel then adds to the process's
// count of its children's (a count that only grows: every process that ran
// faulted pages in). For the checks that loading a plug-in starts nothing.
class ProcessStartWatch
{
public:
    ProcessStartWatch() : childFaultsAtStart (childrenPageFaults()), childrenAtStart (liveChildren()) {}

    // 0 when nothing was started; otherwise at least 1.
    int processesStarted() const
    {
        const int live = liveChildren() - childrenAtStart;
        return (live > 0 ? live : 0) + (childrenPageFaults() > childFaultsAtStart ? 1 : 0);
    }

private:
    static long childrenPageFaults()
    {
        rusage usage {};
        getrusage (RUSAGE_CHILDREN, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    }

    static int liveChildren()
    {
        int count = 0;
        if (auto* tasks = opendir ("/proc/self/task"))
        {
            while (const auto* task = readdir (tasks))
            {
                if (task->d_name[0] == '.')
                    continue;
                std::ifstream children (std::string ("/proc/self/task/") + task->d_name + "/children");
                for (std::string pid; children >> pid;)
                    ++count;
            }
            closedir (tasks);
        }
        return count;
    }

    long childFaultsAtStart;
    int childrenAtStart;
};
