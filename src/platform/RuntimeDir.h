// The private per-user folder for sockets and lock files of the running programs.
#pragma once

#include <filesystem>
#include <string>

namespace zrv {

// "$XDG_RUNTIME_DIR/zrv", or "/tmp/zrv-<uid>" when XDG_RUNTIME_DIR is unset or not an
// absolute path. The folder is created with mode 0700 when missing. It is used only when it
// is a real folder (not a symbolic link) owned by the effective user; group and other
// permission bits are removed. On failure the result is empty and `error` (when given) says
// why. Other users can neither read nor place anything there, so what the programs find in
// it was made by this user.
std::filesystem::path RuntimeDir(std::string* error = nullptr);

} // namespace zrv
