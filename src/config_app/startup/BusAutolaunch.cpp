#include "config_app/startup/BusAutolaunch.h"

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace zrv {

namespace {

constexpr const char* Launcher = "dbus-launch";

bool IsExecutable(const std::filesystem::path& file) {
    return access(file.c_str(), X_OK) == 0;
}

// libdbus runs dbus-launch from its own folder, then by a search of PATH.
bool LauncherInstalled(const BusEnvironment& environment) {
    if (!environment.launcherFolder.empty() && IsExecutable(environment.launcherFolder / Launcher))
        return true;
    std::string_view path = environment.path != nullptr ? environment.path : "";
    while (!path.empty()) {
        const size_t colon = path.find(':');
        const std::string_view folder = path.substr(0, colon);
        // An empty entry is the current folder, as execvp takes it.
        if (IsExecutable(std::filesystem::path(folder.empty() ? "." : folder) / Launcher))
            return true;
        path = colon == std::string_view::npos ? std::string_view{} : path.substr(colon + 1);
    }
    return false;
}

// A D-Bus address value: bytes outside [-0-9A-Za-z_/.\*] are written as %xx.
std::string EscapeAddressValue(const std::string& value) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= 'a' && byte <= 'z') ||
                           std::string_view("-_/.\\*").find(c) != std::string_view::npos;
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xF];
        }
    }
    return escaped;
}

} // namespace

std::optional<std::string> AddressInPlaceOfFailingAutolaunch(const BusEnvironment& environment) {
    if (environment.sessionBusAddress != nullptr && environment.sessionBusAddress[0] != '\0')
        return std::nullopt;
    if (environment.runtimeDir == nullptr || environment.runtimeDir[0] != '/')
        return std::nullopt; // libdbus would not look there either
    const std::filesystem::path socket = std::filesystem::path(environment.runtimeDir) / "bus";
    std::error_code error;
    // Whatever is there, a bus or not, libdbus judges it as it always does.
    if (std::filesystem::symlink_status(socket, error).type() !=
        std::filesystem::file_type::not_found)
        return std::nullopt;
    if (LauncherInstalled(environment))
        return std::nullopt;
    return "unix:path=" + EscapeAddressValue(socket.string());
}

void SkipFailingBusAutolaunch() {
    const BusEnvironment environment{std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                                     std::getenv("XDG_RUNTIME_DIR"), std::getenv("PATH"),
                                     "/usr/bin"};
    if (const std::optional<std::string> address = AddressInPlaceOfFailingAutolaunch(environment))
        setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
}

} // namespace zrv
