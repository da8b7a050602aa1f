// Changes one key of a KDE configuration file (kcminputrc, kdeglobals): an INI file with
// [Group] headers. Every other line is kept as it is; the file is replaced atomically
// (written beside it, then renamed), so a crash leaves the old or the new file.
#pragma once

#include <filesystem>
#include <string>

namespace zrv {

bool SetKdeConfigValue(const std::filesystem::path& file, const std::string& group,
                       const std::string& key, const std::string& value);

// The folder of the user's configuration files: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path KdeConfigFolder();

} // namespace zrv
