// --help and --version, answered the same way by every program before it starts anything
// else (a second window, the profile store or the device are never touched for them).
#pragma once

namespace zrv {

// When an argument is --help/-h or --version, prints `usage` or "<program> <version>" to
// standard output and returns true; the program then ends with status 0. Other arguments
// are left to the program (Qt's own options such as -platform among them).
bool AnswerInfoOption(int argc, char** argv, const char* programName, const char* usage);

// The version of the programs (project(VERSION) of the build).
const char* ProgramVersion();

// "<program> <version>\n" on standard output.
void PrintVersion(const char* programName);

} // namespace zrv
