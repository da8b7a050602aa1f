// Where this user's settings live on Linux: the XDG configuration folder (the registry
// database) and the XDG documents folder (profile files and the macro database).
#pragma once

#include <filesystem>

namespace zrv {

// $XDG_CONFIG_HOME when set and absolute, else ~/.config.
std::filesystem::path ConfigHomeFolder();

// The folder of the registry database: <config home>/zrv.
std::filesystem::path RegistryFolder();

// <config home>/zrv/registry.sqlite
std::filesystem::path RegistryDatabasePath();

// The documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
// <config home>/user-dirs.dirs (as xdg-user-dir reads it), else ~/Documents.
std::filesystem::path DocumentsFolder();

} // namespace zrv
