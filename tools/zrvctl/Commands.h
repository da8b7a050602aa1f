// zrvctl's commands. Each takes the words after its own name and returns the exit status:
// 0 success, 1 bad input or a failed operation, 2 no device.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zrv {
class TuiHIDData;
}

namespace zrvctl {

using Args = std::vector<std::string>;

int RunKeys(const Args& args);    // the key table
int RunProfile(const Args& args); // profile decode/list/show/switch/export/import/reset/default
int RunDevices(const Args& args); // matching HID interfaces
int RunDevice(const Args& args);  // device read/write/notify
int RunListen(const Args& args);  // input reports as they arrive
int RunMacro(const Args& args);   // macro list/show/new/delete/rename
int RunApply(const Args& args);   // the apply sequence, headless
int RunRules(const Args& args);   // profiles per application: list/add/remove/default/clear

// The profile subcommands that work on the user's store (all but "decode"); called by
// RunProfile.
int RunProfileStore(const Args& args);

// profile export --json N FILE and profile import --json FILE [N]; `args` are the words
// after "--json".
int RunProfileJson(const std::string& subcommand, const Args& args);

// device pull [N] and device diff; `args` are the words after the subcommand.
int RunDevicePull(const Args& args);
int RunDeviceDiff(const Args& args);

// True when a mouse is there and this user may open it; says on stderr why not otherwise.
bool DeviceMouseReady(zrv::TuiHIDData& hid);

// A profile number 1..5 as written on the command line, as an index 0..4; nothing for any
// other word (signs, trailing characters, numbers out of range).
std::optional<int> ParseProfileNumber(const std::string& word);

// True when the words ask for help ("--help" or "-h" anywhere).
bool WantsHelp(const Args& args);

} // namespace zrvctl
