// zrvctl keys: the standard and extended key tables as text.
#include "Commands.h"

#include "input/KeyNames.h"

#include <cstdio>

namespace zrvctl {

namespace {

// Prints both key tables as aligned text, the standard one first. RunKeys handles help and stray
// arguments, and PrintTable formats each row.
void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "usage: zrvctl keys\n\n"
                 "Prints the standard and the extended key table: virtual-key code, key-table\n"
                 "selector (224 standard, 225 extended key), constant name, display name and\n"
                 "HID usage (- for none).\n");
}

void PrintTable(const char* title, const zrv::KeyTable& table) {
    std::printf("# %s\n", title);
    // The header widths must match the row format below. A code such as 0x041 takes five
    // characters plus two blanks, the same seven columns as "%-6s " here.
    std::printf("%-6s %-8s %-24s %-20s %s\n", "code", "selector", "constant", "name", "usage");
    for (const auto& row : table) {
        // Starts as the dash for keys without a HID usage and is overwritten only when there is
        // one. A 32-bit value needs at most 11 bytes with its terminator, so 16 are enough.
        char usage[16] = "-";
        if (row.HIDCode != zrv::NoHidUsage) {
            std::snprintf(usage, sizeof usage, "0x%04X", static_cast<unsigned>(row.HIDCode));
        }
        std::printf("0x%03X  %-8d %-24s %-20s %s\n", static_cast<unsigned>(row.VKCode),
                    row.Extended, row.VKName.c_str(), row.KeyDescription.c_str(), usage);
    }
}

} // namespace

int RunKeys(const Args& args) {
    if (WantsHelp(args)) {
        PrintUsage(stdout);
        return 0;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "zrvctl keys: unexpected argument '%s'\n", args.front().c_str());
        PrintUsage(stderr);
        return 1;
    }
    PrintTable("standard key table", zrv::StandardKeyTable());
    std::printf("\n");
    PrintTable("extended key table", zrv::ExtendedKeyTable());
    return 0;
}

} // namespace zrvctl
