/*
 * Finds or creates the per-user folder and returns its path only after checking the folder on
 * disk. CandidateFolder picks the path, RuntimeDir creates it, and CheckOwnedPrivateFolder opens
 * it and tests type, owner and mode through the same descriptor. Errors travel as text through an
 * optional string.
 */
#include "platform/RuntimeDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrv {
namespace {

std::filesystem::path CandidateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value is ignored: "run/me" with user id 1000 gives /tmp/zrv-1000.
    if (runtime != nullptr && runtime[0] == '/')
        return std::filesystem::path(runtime) / "zrv";
    return std::filesystem::path("/tmp") / ("zrv-" + std::to_string(geteuid()));
}

bool Fail(std::string* error, const std::string& text) {
    if (error != nullptr)
        *error = text;
    return false;
}

// Opens the folder itself (never through a symbolic link) and checks the open folder, so
// nothing can be swapped in between the check and the use.
bool CheckOwnedPrivateFolder(const std::filesystem::path& folder, std::string* error) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, folder.string() + ": " + std::strerror(errno) +
                               " (not a folder, or a symbolic link)");
    struct stat info {};
    // Ownership is tested before the mode, so permissions are changed only on the user's own
    // folder. Mode 0750 has bits in 077 and becomes 0700; 0700 is left alone.
    bool ok = fstat(fd, &info) == 0;
    if (!ok)
        Fail(error, folder.string() + ": " + std::strerror(errno));
    else if (!S_ISDIR(info.st_mode))
        ok = Fail(error, folder.string() + " is not a folder");
    else if (info.st_uid != geteuid())
        ok = Fail(error, folder.string() + " belongs to another user");
    else if ((info.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)
        ok =
            Fail(error, folder.string() + ": cannot restrict permissions: " + std::strerror(errno));
    close(fd);
    return ok;
}

} // namespace

std::filesystem::path RuntimeDir(std::string* error) {
    const std::filesystem::path folder = CandidateFolder();
    // An existing folder is no error here, since the check below decides whether it may be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Fail(error, folder.string() + ": " + std::strerror(errno));
        return {};
    }
    if (!CheckOwnedPrivateFolder(folder, error))
        return {};
    return folder;
}

} // namespace zrv
