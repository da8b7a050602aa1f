// Runs one of the built programs and collects what it printed.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zrv::test {

struct ProgramResult {
    int exitStatus = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// The path of a program built into ZRV_BIN_DIR.
std::string BuiltProgram(const std::string& name);

// Runs `argv` (argv[0] is the program's path) to its end, with the current environment.
ProgramResult RunProgram(const std::vector<std::string>& argv);

// Starts `argv` in the background; returns its process id, or -1.
pid_t StartProgram(const std::vector<std::string>& argv);

// Ends a program started with StartProgram and reaps it.
void StopProgram(pid_t pid);

} // namespace zrv::test
