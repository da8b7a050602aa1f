// zrvctl: the command-line face of the core (device, profiles, macros).
#include "Commands.h"

#include "common/InfoOptions.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// One row of the dispatch table; the int that run returns becomes the exit status of the process.
struct Command {
    const char* name;
    int (*run)(const zrvctl::Args&);
    const char* summary;
};

// Both the usage text and the dispatch loop read this table, so a new row is enough to add a
// command. Rows print in this order, and the first equal name wins, so names must stay distinct.
const Command Commands[] = {
    {"keys", zrvctl::RunKeys, "print the key table (code, selector, name, HID usage)"},
    {"profile", zrvctl::RunProfile, "decode, list, show, switch, import, export, reset profiles"},
    {"devices", zrvctl::RunDevices, "list the mouse's HID interfaces"},
    {"device", zrvctl::RunDevice, "read or write the mouse's memory, send notify, pull, diff"},
    {"listen", zrvctl::RunListen, "print the mouse's input reports as they arrive"},
    {"macro", zrvctl::RunMacro, "list, show, create, delete, rename macros"},
    {"apply", zrvctl::RunApply, "write the profiles into the mouse"},
    {"rules", zrvctl::RunRules, "list, add, remove profiles per application"},
};

void PrintUsage(FILE* out) {
    std::fprintf(out, "usage: zrvctl COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& command : Commands) {
        // Names are padded to 9 columns; a longer one would push its summary out of line.
        std::fprintf(out, "  %-9s %s\n", command.name, command.summary);
    }
    std::fprintf(out, "\noptions:\n  --help     print this text\n  --version  print the version\n");
    std::fprintf(out, "\n'zrvctl COMMAND --help' describes one command.\n"
                      "Exit status: 0 success, 1 bad input or a failed operation, 2 no mouse.\n");
}

} // namespace

int main(int argc, char** argv) {
    // Must come before argv[1] is read as a name.
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    if (name == "--version") {
        zrv::PrintVersion("zrvctl");
        return 0;
    }
    for (const auto& command : Commands) {
        // Compares whole text, so "device" does not match the "devices" row.
        if (name == command.name) {
            // Skips the program and command names: "zrvctl macro list" passes just "list", and
            // "zrvctl keys" an empty range.
            return command.run(zrvctl::Args(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "zrvctl: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 1;
}
