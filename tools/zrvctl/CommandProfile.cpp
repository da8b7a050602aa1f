// zrvctl profile: "decode FILE" prints a profile file; the other subcommands work on the
// user's profile store (CommandProfileStore.cpp).
#include "Commands.h"
#include "ProfilePrinter.h"

#include "common/ProfileRecords.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

namespace zrvctl {

namespace {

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

// Reads a whole profile file; on failure prints why and returns nothing.
std::unique_ptr<zrv::TMouseProfileInfo> ReadProfileFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        std::fprintf(stderr, "zrvctl profile decode: cannot open '%s': %s\n", path.c_str(),
                     std::strerror(errno));
        return nullptr;
    }
    const auto size = static_cast<long long>(in.tellg());
    if (size != static_cast<long long>(sizeof(zrv::TMouseProfileInfo))) {
        std::fprintf(stderr,
                     "zrvctl profile decode: '%s' is not a profile file: %lld bytes, a profile "
                     "has %zu\n",
                     path.c_str(), size, sizeof(zrv::TMouseProfileInfo));
        return nullptr;
    }
    auto profile = std::make_unique<zrv::TMouseProfileInfo>();
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(profile.get()), sizeof(zrv::TMouseProfileInfo))) {
        std::fprintf(stderr, "zrvctl profile decode: cannot read '%s'\n", path.c_str());
        return nullptr;
    }
    if (profile->ProfileHeader.FFileVersion != zrv::ProfileFileVersion) {
        std::fprintf(stderr,
                     "zrvctl profile decode: '%s' has profile version %d; this program reads "
                     "version %d\n",
                     path.c_str(), profile->ProfileHeader.FFileVersion, zrv::ProfileFileVersion);
        return nullptr;
    }
    return profile;
}

int RunDecode(const Args& args) {
    if (WantsHelp(args)) {
        PrintDecodeUsage(stdout);
        return 0;
    }
    if (args.size() != 1) {
        PrintDecodeUsage(stderr);
        return 1;
    }
    const auto profile = ReadProfileFile(args.front());
    if (!profile) {
        return 1;
    }
    PrintProfile(*profile, std::cout);
    return std::cout.flush() ? 0 : 1;
}

} // namespace

int RunProfile(const Args& args) {
    if (args.empty()) {
        PrintUsage(stderr);
        return 1;
    }
    const auto& subcommand = args.front();
    if (subcommand == "--help" || subcommand == "-h" || subcommand == "help") {
        PrintUsage(stdout);
        return 0;
    }
    if (subcommand == "decode") {
        return RunDecode(Args(args.begin() + 1, args.end()));
    }
    return RunProfileStore(args);
}

} // namespace zrvctl
