// Runs the built programs for tests and benchmarks and collects what they printed.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zrv::testing {

struct ProgramResult {
    int exitStatus = -1; // 128 + signal when ended by a signal, -1 when it could not start
    std::string out;
    std::string err;
};

// The path of a program built into ZRV_BIN_DIR.
std::string BuiltProgram(const std::string& name);

// Runs `argv` (argv[0] is the program's path) to its end, with the current environment plus
// `extraEnvironment` ("NAME=value" entries, which win over the current ones).
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment = {});

// A program running in the background with its standard output on a pipe.
struct BackgroundProgram {
    pid_t Pid = -1;
    int Output = -1; // read end
};
BackgroundProgram StartProgram(const std::vector<std::string>& argv,
                               const std::vector<std::string>& extraEnvironment = {});
// Waits for the program to end and closes its pipe; returns the exit status.
int WaitForProgram(BackgroundProgram& program);
// Asks the program to end (SIGTERM) and waits for it.
void StopProgram(BackgroundProgram& program);

} // namespace zrv::testing
