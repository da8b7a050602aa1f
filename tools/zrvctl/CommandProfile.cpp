// zrvctl profile: "decode FILE" prints a profile file; the other subcommands work on the
// user's profile store (CommandProfileStore.cpp).
#include "Commands.h"
#include "ProfileDecode.h"
#include "ProfilePrinter.h"

#include "common/ProfileRecords.h"

#include <cstdio>
#include <iostream>

namespace zrvctl {

namespace {

// The stream is a parameter because help that was asked for goes to stdout with status 0, while
// the same text after a mistake goes to stderr with status 1.
void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "usage: zrvctl profile decode FILE\n"
                 "       zrvctl profile SUBCOMMAND [ARGS...]\n\n"
                 "decode FILE   print a profile file (.pfd, %zu bytes) for people\n\n"
                 "The subcommands list, show, switch, export, import, reset and default work\n"
                 "on your profile store; 'zrvctl profile SUBCOMMAND --help' describes each.\n",
                 sizeof(zrv::TMouseProfileInfo));
}

void PrintDecodeUsage(FILE* out) {
    std::fprintf(out, "usage: zrvctl profile decode FILE\n\n"
                      "Prints the profile stored in FILE: version and creation time, every button\n"
                      "in use with its function and data, DPI levels, report rate, lighting and\n"
                      "pointer settings.\n");
}

// `args` holds the words after "decode", so exactly one word, the file, is expected.
int RunDecode(const Args& args) {
    if (WantsHelp(args)) {
        PrintDecodeUsage(stdout);
        return 0;
    }
    if (args.size() != 1) {
        PrintDecodeUsage(stderr);
        return 1;
    }
    const std::string& path = args.front();
    std::string problem;
    // DecodableProfile receives the read result even when reading failed; it turns a read problem
    // or a wrong size into `problem`, so the one null test below covers both.
    const auto profile = DecodableProfile(zrv::ReadProfileFile(path), path, problem);
    if (!profile) {
        std::fprintf(stderr, "zrvctl profile decode: %s\n", problem.c_str());
        return 1;
    }
    PrintProfile(*profile, std::cout);
    // Flushing first brings out a failed write, such as a full disk, which then gives status 1.
    return std::cout.flush() ? 0 : 1;
}

} // namespace

int RunProfile(const Args& args) {
    if (args.empty()) {
        PrintUsage(stderr);
        return 1;
    }
    const auto& subcommand = args.front();
    // Only the first word is tested here; "show --help" passes on to RunProfileStore, which
    // answers with its own usage text.
    if (subcommand == "--help" || subcommand == "-h" || subcommand == "help") {
        PrintUsage(stdout);
        return 0;
    }
    if (subcommand == "decode") {
        return RunDecode(Args(args.begin() + 1, args.end()));
    }
    // The subcommand stays in front, since RunProfileStore picks the handler by it; RunDecode
    // above gets the words without it.
    return RunProfileStore(args);
}

} // namespace zrvctl
