// What /proc says about a running process: CPU time, context switches of all its threads,
// resident memory.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zrv::bench {

struct ThreadSwitches {
    std::string name;
    long long voluntary = 0;
    long long involuntary = 0;
};

struct ProcessFigures {
    double cpuSeconds = 0; // user + system time of the whole process
    std::vector<ThreadSwitches> threads;
    long long residentKiB = -1;
    long long residentAnonKiB = -1; // heap, stacks and other private memory
    long long residentFileKiB = -1; // pages of the program and its libraries

    long long TotalSwitches() const;
};

// Empty figures (cpuSeconds 0, no threads) when the process is gone.
ProcessFigures ReadProcessFigures(pid_t pid);

} // namespace zrv::bench
