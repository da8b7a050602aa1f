// One running copy per program and user: an exclusive lock on a file in the runtime folder.
#pragma once

#include <filesystem>
#include <string>

namespace zrv {

class SingleInstance {
public:
    // Takes the lock "<runtime folder>/<className>.lock". The lock is held while this object
    // lives; the kernel also releases it when the process ends in any way.
    explicit SingleInstance(const std::string& className,
                            const std::filesystem::path& runtimeFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another process holds the lock (or the runtime folder is unusable): the
    // program should end at once, before it creates anything.
    bool acquired() const { return fd_ >= 0; }
    // True only when the lock exists and another process holds it (as opposed to a runtime
    // folder that cannot be used).
    bool heldByAnother() const { return heldByAnother_; }

private:
    int fd_ = -1;
    bool heldByAnother_ = false;
};

} // namespace zrv
