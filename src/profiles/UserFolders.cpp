/*
 * Finds the user's folders by trying sources in a fixed order and falling back to a folder under
 * the home folder. The environment comes first, then, for documents, the user-dirs.dirs file. The
 * paths are only computed: nothing here creates a folder or checks that it exists.
 */
#include "profiles/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zrv {

namespace {

// Unset and empty variables both come back as an empty string, so callers need one test for the
// two.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
    const std::string home = EnvironmentValue("HOME");
    if (!home.empty()) {
        return home;
    }
    // Asked only when HOME is unset or empty. The entry belongs to the C library, so its folder is
    // copied into the returned path.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents". Only "$HOME/" and
// absolute paths are meaningful there.
std::filesystem::path DocumentsFromUserDirsLine(const std::string& line) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    const size_t start = line.find_first_not_of(" \t");
    // The npos test must come first, since compare throws when its start lies past the end of the
    // line.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
        return {};
    }
    std::string value = line.substr(start + key.size());
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
        value.pop_back();
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    const std::string homePrefix = "$HOME";
    if (value.compare(0, homePrefix.size(), homePrefix) == 0) {
        const std::string rest = value.substr(homePrefix.size());
        if (rest.empty() || rest == "/") {
            return HomeFolder();
        }
        if (rest.front() == '/') {
            // The slash is dropped because joining an absolute path would replace the home folder:
            // "$HOME/Docs" leaves "/Docs", which is joined as "Docs".
            return HomeFolder() / rest.substr(1);
        }
        // Text running straight on, as in "$HOMEwork", names another variable and is refused.
        return {};
    }
    if (!value.empty() && value.front() == '/') {
        return value;
    }
    return {};
}

std::filesystem::path DocumentsFromUserDirsFile() {
    std::ifstream file(ConfigHomeFolder() / "user-dirs.dirs");
    std::filesystem::path found;
    // A file that cannot be opened ends the loop at once and gives an empty path.
    for (std::string line; std::getline(file, line);) {
        if (auto path = DocumentsFromUserDirsLine(line); !path.empty()) {
            found = path; // the last assignment wins, as in a shell
        }
    }
    return found;
}

} // namespace

std::filesystem::path ConfigHomeFolder() {
    const std::filesystem::path configHome = EnvironmentValue("XDG_CONFIG_HOME");
    // An empty path is not absolute, so this one test rejects unset, empty and relative values.
    if (configHome.is_absolute()) {
        return configHome;
    }
    return HomeFolder() / ".config";
}

std::filesystem::path RegistryFolder() {
    return ConfigHomeFolder() / "zrv";
}

std::filesystem::path RegistryDatabasePath() {
    return RegistryFolder() / "registry.sqlite";
}

std::filesystem::path DocumentsFolder() {
    const std::filesystem::path fromEnvironment = EnvironmentValue("XDG_DOCUMENTS_DIR");
    if (fromEnvironment.is_absolute()) {
        return fromEnvironment;
    }
    if (auto fromFile = DocumentsFromUserDirsFile(); !fromFile.empty()) {
        return fromFile;
    }
    return HomeFolder() / "Documents";
}

} // namespace zrv
