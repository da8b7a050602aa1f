// zrvctl device: read and write the mouse's configuration memory and send the notify
// command, through the same TuiHIDData and protocol the configuration program uses.
#include "Commands.h"

#include "device/DeviceFailure.h"
#include "device/DeviceProtocol.h"
#include "device/HidAccess.h"
#include "device/TuiHIDData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zrvctl {

namespace {

// Dispatches the device subcommands and carries out read, write and notify itself, while pull and
// diff are handed on. RunDevice picks the handler by the first word. RunRead, RunWrite and
// RunNotify check their whole command line before a TuiHIDData exists, then ask MousePresent, then
// make one protocol call whose non-zero result goes to ReportFailure. That order means a mistyped
// command never reaches the mouse. Data goes to stdout and messages to stderr, so the output of
// read can be piped.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitNoDevice = 2;
// One past the last address, so an address may be at most MemorySize - 1 while address plus length
// may equal MemorySize.
constexpr unsigned long MemorySize = 0x10000;

const char* const Usage =
    "usage: zrvctl device read ADDR LEN\n"
    "       zrvctl device write ADDR HEX...\n"
    "       zrvctl device notify [VALUE]\n"
    "       zrvctl device pull [N]\n"
    "       zrvctl device diff\n"
    "\n"
    "  read    print LEN bytes of the mouse's memory at ADDR as hex\n"
    "          (LEN 1..2040)\n"
    "  write   write the bytes given as hex (\"0a 0b\" or \"0a0b\") at ADDR\n"
    "          (1..2048 bytes)\n"
    "  notify  send the notify command with VALUE (0..255, default 0)\n"
    "  pull    read profile N (1..5; all five when not given) from the mouse and\n"
    "          print it as the JSON of 'profile export --json' (only what the\n"
    "          mouse holds; macros by their slot)\n"
    "  diff    list field by field where the mouse and the stored profiles differ\n"
    "          (exit status 3 when they differ)\n"
    "\n"
    "Numbers are decimal or 0x-hex. ZRV_HID_TRANSPORT=virtual talks to\n"
    "zrv-virtual-mouse instead of hidraw devices. Exit status 2: no mouse, or a\n"
    "mouse this user may not open.\n";

// Prints the reason with the usage text and returns the exit status, so callers can leave with a
// single return statement.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "zrvctl device: %s\n%s", message.c_str(), Usage);
    return ExitFailure;
}

// A decimal or 0x-hex number no larger than `max`.
std::optional<unsigned long> ParseNumber(const std::string& word, unsigned long max) {
    // strtoul would accept a sign and wrap a negative number into a large unsigned one, so signed
    // words are refused here.
    if (word.empty() || word[0] == '-' || word[0] == '+') {
        return std::nullopt;
    }
    // The base is chosen here and not by strtoul's base 0, which would read a leading zero as
    // octal: "010" gives 10 and "0x10" gives 16. A bare "0x" is too short to count as hex and
    // fails below, because decimal parsing stops at the x.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* digits = word.c_str() + (hex ? 2 : 0);
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look bad.
    errno = 0;
    const unsigned long value = std::strtoul(digits, &end, hex ? 16 : 10);
    // All four tests are needed: overflow, no digits at all, text left after the number, and a
    // value above the caller's limit.
    if (errno != 0 || end == digits || *end != '\0' || value > max) {
        return std::nullopt;
    }
    return value;
}

// Returns 0 to 15, or -1 for any other character; AppendHexBytes relies on the negative value to
// tell a bad digit from 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Appends the bytes of one word of hex digit pairs; false when it is not one.
bool AppendHexBytes(const std::string& word, std::vector<uint8_t>& bytes) {
    // Refusing the empty word means that each accepted word adds at least one byte, so RunWrite
    // never ends up with an empty block.
    if (word.empty() || word.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < word.size(); i += 2) {
        const int high = HexDigit(word[i]);
        const int low = HexDigit(word[i + 1]);
        if (high < 0 || low < 0) {
            // Bytes of earlier pairs stay in the vector when a later pair is bad, so a caller must
            // drop the vector on false, as RunWrite does by returning.
            return false;
        }
        // The first digit is the high half: "0a0b" gives 0 << 4 | 10 = 0x0a, then 0x0b.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

// Returns true only when the vendor collection is found and access to the mouse is not denied.
// Both refusals print their own message here, so callers just return ExitNoDevice without adding
// one.
bool MousePresent(zrv::TuiHIDData& hid) {
    zrv::THIDDataParam query;
    query.UsageAndPage = zrv::VendorCollection;
    if (hid.IsDeviceExist(query)) {
        // Asked only after the device was found, so that a permission problem is reported as such
        // and not as a missing mouse.
        if (!zrv::MouseAccessDenied(hid)) {
            return true;
        }
        std::fprintf(stderr, "zrvctl device: %s\n", zrv::MouseAccessDeniedText);
        return false;
    }
    std::fprintf(stderr,
                 "zrvctl device: no mouse found (no listed HID interface with usage page "
                 "0xFFA0, usage 1; transport %s)\n",
                 hid.Transport().Name());
    return false;
}

// Turns a non-zero protocol result into a message and an exit status. A mouse that vanished during
// the transfer gives 2, the same status as one that was absent from the start; other failures give
// 1.
int ReportFailure(const char* what, uint32_t result) {
    std::fprintf(stderr, "zrvctl device: %s failed: %s (error %u)\n", what,
                 zrv::DeviceFailureText(result).c_str(), result);
    return zrv::IsMouseGone(result) ? ExitNoDevice : ExitFailure;
}

int RunRead(const Args& args) {
    // The count includes the subcommand word, since RunDevice passes its arguments on whole:
    // args[0] is "read", args[1] the address and args[2] the length.
    if (args.size() != 3) {
        return UsageError("read takes ADDR and LEN");
    }
    const auto address = ParseNumber(args[1], MemorySize - 1);
    if (!address) {
        return UsageError("bad address '" + args[1] + "' (0..65535)");
    }
    const auto length = ParseNumber(args[2], zrv::MaxBlockReadLength);
    if (!length || *length == 0) {
        return UsageError("bad length '" + args[2] + "' (1..2040)");
    }
    // Both values are in range on their own, but their sum may not be: 0xFFF0 with 16 bytes ends
    // exactly at 0x10000 and passes, with 17 bytes it is refused. The sum is far too small to
    // overflow.
    if (*address + *length > MemorySize) {
        return UsageError("the block runs past the end of the 64 KiB memory");
    }

    zrv::TuiHIDData hid;
    if (!MousePresent(hid)) {
        return ExitNoDevice;
    }
    // The vector must have its final size before the call, because its size is the only way the
    // requested length is passed to ReadDeviceBlock.
    std::vector<uint8_t> bytes(*length);
    if (const uint32_t result = zrv::ReadDeviceBlock(hid, static_cast<uint32_t>(*address), bytes)) {
        return ReportFailure("reading", result);
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The separator is printed before each byte but the first, so the line has no trailing
        // blank.
        std::printf(i == 0 ? "%02x" : " %02x", bytes[i]);
    }
    std::printf("\n");
    return ExitOk;
}

int RunWrite(const Args& args) {
    if (args.size() < 3) {
        return UsageError("write takes ADDR and at least one byte");
    }
    const auto address = ParseNumber(args[1], MemorySize - 1);
    if (!address) {
        return UsageError("bad address '" + args[1] + "' (0..65535)");
    }
    std::vector<uint8_t> bytes;
    // All words are joined into one block, so "0a 0b" and "0a0b" write the same two bytes at
    // consecutive addresses.
    for (size_t i = 2; i < args.size(); ++i) {
        if (!AppendHexBytes(args[i], bytes)) {
            return UsageError("'" + args[i] + "' is not hex bytes (pairs of hex digits)");
        }
    }
    // The size is checked once all words are converted, as the limit applies to their total and
    // not to a single word.
    if (bytes.size() > zrv::MaxBlockWriteLength) {
        return UsageError("too many bytes (at most 2048)");
    }
    if (*address + bytes.size() > MemorySize) {
        return UsageError("the block runs past the end of the 64 KiB memory");
    }

    zrv::TuiHIDData hid;
    if (!MousePresent(hid)) {
        return ExitNoDevice;
    }
    if (const uint32_t result =
            zrv::WriteDeviceBlock(hid, static_cast<uint32_t>(*address), bytes)) {
        return ReportFailure("writing", result);
    }
    return ExitOk;
}

int RunNotify(const Args& args) {
    if (args.size() > 2) {
        return UsageError("notify takes at most one VALUE");
    }
    // Stays 0 when no VALUE is given. ParseNumber caps a given one at 0xFF, so the cast to uint8_t
    // below loses nothing.
    unsigned long value = 0;
    if (args.size() == 2) {
        const auto parsed = ParseNumber(args[1], 0xFF);
        if (!parsed) {
            return UsageError("bad value '" + args[1] + "' (0..255)");
        }
        value = *parsed;
    }

    zrv::TuiHIDData hid;
    if (!MousePresent(hid)) {
        return ExitNoDevice;
    }
    if (const uint32_t result = zrv::SendNotify(hid, static_cast<uint8_t>(value))) {
        return ReportFailure("notify", result);
    }
    return ExitOk;
}

} // namespace

// Gives pull and diff the same presence and access check, with the same messages, as the
// subcommands here; MousePresent itself is local to this namespace block.
bool DeviceMouseReady(zrv::TuiHIDData& hid) {
    return MousePresent(hid);
}

int RunDevice(const Args& args) {
    if (WantsHelp(args)) {
        std::printf("%s", Usage);
        return ExitOk;
    }
    // Must come before the comparisons below, which read args[0]. Without a subcommand the usage
    // goes to stderr with status 1, whereas requested help goes to stdout with status 0.
    if (args.empty()) {
        std::fprintf(stderr, "%s", Usage);
        return ExitFailure;
    }
    if (args[0] == "read") {
        return RunRead(args);
    }
    if (args[0] == "write") {
        return RunWrite(args);
    }
    if (args[0] == "notify") {
        return RunNotify(args);
    }
    // Reading profiles back (CommandDevicePull.cpp).
    if (args[0] == "pull") {
        // Unlike the handlers above, pull and diff receive their arguments without the subcommand
        // word, so their args[0] is the first operand.
        return RunDevicePull(Args(args.begin() + 1, args.end()));
    }
    if (args[0] == "diff") {
        return RunDeviceDiff(Args(args.begin() + 1, args.end()));
    }
    return UsageError("unknown subcommand '" + args[0] + "'");
}

} // namespace zrvctl
