// Spares the start D-Bus's attempt to launch a session bus when that attempt cannot succeed.
//
// With no session bus named in the environment and none at $XDG_RUNTIME_DIR/bus, libdbus
// falls back to autolaunch: it forks the whole program to run dbus-launch, which starts a bus
// for the X display. Where dbus-launch is not installed the child only fails to exec, yet the
// fork copies the program's page tables and every page written after it faults again, while
// the window is being built. Naming the runtime folder's bus outright makes the connection
// fail at once instead, as it would have after the fork; a bus that appears there later is
// still found, by this program and by the ones it starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zrv {

struct BusEnvironment {
    const char* sessionBusAddress = nullptr; // DBUS_SESSION_BUS_ADDRESS
    const char* runtimeDir = nullptr;        // XDG_RUNTIME_DIR
    const char* path = nullptr;              // PATH
    std::filesystem::path launcherFolder;    // where libdbus looks for dbus-launch first
};

// The session bus address to set in place of an autolaunch that would only fail; nothing when
// a bus is named, could be at the usual place, or could be launched.
std::optional<std::string> AddressInPlaceOfFailingAutolaunch(const BusEnvironment& environment);

// Sets DBUS_SESSION_BUS_ADDRESS when the above gives an address. Call it before the program
// starts a thread: the environment is not safe to change while another thread reads it.
void SkipFailingBusAutolaunch();

} // namespace zrv
