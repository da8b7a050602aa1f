// Keeping a damaged file: it is renamed beside itself to <file>.broken-<YYYYmmdd-HHMMSS>,
// with "-2", "-3", ... added when that name is taken. The rename never replaces an existing
// file, so two damaged files set aside within one second both stay.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace zrv {

// Moves `file` to a free ".broken-" name beside it and returns that name. Empty, with `error`
// set, when the file could not be moved; it is then where it was.
std::filesystem::path MoveAsideUnique(const std::filesystem::path& file, std::error_code& error);

// Renames `from` to `to` unless `to` exists. False (errno-style error set) when it exists or
// the rename failed.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code& error);

} // namespace zrv
