// Changes one key of a KDE configuration file (kcminputrc, kdeglobals): an INI file with
// [Group] headers. Every other line is kept as it is; the file is replaced atomically
// (written beside it, then renamed), so a crash leaves the old or the new file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zrv {

// A KDE file larger than this is no configuration file; it is left alone.
inline constexpr uint64_t MaxKdeConfigFileSize = 4 * 1024 * 1024;

// False when the file cannot be read (not a regular file, too large, unreadable) or written;
// a missing file is created.
bool SetKdeConfigValue(const std::filesystem::path& file, const std::string& group,
                       const std::string& key, const std::string& value);

// The text of a configuration file after setting key = value in [group]: the key's line in
// the group's first header is replaced, or the key is added after the group's last entry, or
// the group is added at the end. The result ends with a line break.
std::string KdeConfigWithValue(std::string_view content, const std::string& group,
                               const std::string& key, const std::string& value);

// The folder of the user's configuration files: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path KdeConfigFolder();

} // namespace zrv
