/*
 * Opens a lock file in the runtime folder and tries to lock it without waiting. The descriptor is
 * stored only on success, so a valid fd_ is the proof of ownership that acquired() reports.
 */
#include "platform/SingleInstance.h"

#include "common/DebugLog.h"
#include "platform/RuntimeDir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zrv {

SingleInstance::SingleInstance(const std::string& className,
                               const std::filesystem::path& runtimeFolder) {
    std::string error;
    const std::filesystem::path folder = runtimeFolder.empty() ? RuntimeDir(&error) : runtimeFolder;
    if (folder.empty()) {
        DebugLog("no runtime folder: %s", error.c_str());
        return;
    }
    const std::filesystem::path lockFile = folder / (className + ".lock");
    // The lock counts, not the file's existence, so a file left by an earlier run does not block.
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and holding the
    // lock on.
    const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        DebugLog("%s: %s", lockFile.c_str(), std::strerror(errno));
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldByAnother_ = errno == EWOULDBLOCK;
        DebugLog("%s: %s", lockFile.c_str(),
                 heldByAnother_ ? "held by another process" : std::strerror(errno));
        close(fd);
        return;
    }
    fd_ = fd;
}

SingleInstance::~SingleInstance() {
    // Closing releases the lock; the file stays in place.
    if (fd_ >= 0)
        close(fd_);
}

} // namespace zrv
