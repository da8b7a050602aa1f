/*
 * Gives a damaged file a new name without ever replacing one that exists. MoveAsideUnique builds
 * the name from the local time and tries numbered variants through RenameWithoutReplacing. That
 * tries the kernel's no-replace rename first, then a hard link, then a plain look and rename.
 * errno carries the reason from one step to the next.
 */
#include "profiles/SetAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace zrv {

namespace {

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// For file systems without RENAME_NOREPLACE: a hard link fails when the name exists, so the
// new name is taken atomically; the old name is removed afterwards.
bool LinkThenUnlink(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace

bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code& error) {
    error.clear();
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL means the file system lacks the flag, ENOSYS that the kernel lacks the call; other
    // errors are final.
    if (errno == EINVAL || errno == ENOSYS) {
        if (LinkThenUnlink(from, to)) {
            return true;
        }
        // Neither is supported (FAT, some network file systems): look, then rename.
        if (errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
            std::error_code ignored;
            // symlink_status does not follow links, so a dangling link counts as a taken name.
            if (std::filesystem::symlink_status(to, ignored).type() !=
                std::filesystem::file_type::not_found) {
                errno = EEXIST;
            } else if (std::rename(from.c_str(), to.c_str()) == 0) {
                return true;
            }
        }
    }
    error = std::error_code(errno, std::generic_category());
    return false;
}

std::filesystem::path MoveAsideUnique(const std::filesystem::path& file, std::error_code& error) {
    const std::string stem = file.string() + ".broken-" + TimeStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::filesystem::path aside =
            attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        if (RenameWithoutReplacing(file, aside, error)) {
            return aside;
        }
        // Only a taken name is worth another attempt: the second tries "-2", the third "-3".
        if (error != std::errc::file_exists) {
            return {};
        }
    }
    return {};
}

} // namespace zrv
