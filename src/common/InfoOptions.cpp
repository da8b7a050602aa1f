/*
 * Looks through the command line for the information options and prints the answer to standard
 * output.
 */
#include "common/InfoOptions.h"

#include "common/BuildConfig.h"

#include <cstdio>
#include <string_view>

namespace zrv {

const char* ProgramVersion() {
    return BuildProgramVersion;
}

void PrintVersion(const char* programName) {
    std::printf("%s %s\n", programName, ProgramVersion());
}

bool AnswerInfoOption(int argc, char** argv, const char* programName, const char* usage) {
    // Index 0 is skipped as the program's own name. The first match decides: "--version --help"
    // prints only the version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return true;
        }
        if (argument == "--version") {
            PrintVersion(programName);
            return true;
        }
    }
    return false;
}

} // namespace zrv
