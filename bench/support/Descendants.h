// Starting programs for a measurement and ending everything they left behind. The benchmark
// becomes a child subreaper, so a program that a measured program starts detached (zrvcfg
// starts zrvmon) becomes the benchmark's child when its parent ends, and can be ended too.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zrv::bench {

// Orphans of started programs come to this process from now on.
bool AdoptOrphans();

// Starts `argv` with exactly `environment` (name to value); -1 when fork fails. Standard
// output and error go to `logFile` when it is given, else to /dev/null.
pid_t Spawn(const std::vector<std::string>& argv,
            const std::map<std::string, std::string>& environment, const std::string& logFile = {});

// Ends one started program (SIGTERM, SIGKILL after two seconds) and reaps it.
void End(pid_t pid);

// The children of this process now, adopted orphans included.
std::vector<pid_t> Children();

// Ends every child of this process that is not in `keep` (the servers a measurement runs
// against), adopted ones too, and reaps them.
void EndChildrenExcept(const std::vector<pid_t>& keep);

// The environment of this process as a map.
std::map<std::string, std::string> CurrentEnvironment();

} // namespace zrv::bench
