#include "common/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zrv {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

OutsideFileContent Failed(OutsideFileStatus status, int error = 0) {
    OutsideFileContent content;
    content.Status = status;
    content.Error = error;
    return content;
}

} // namespace

OutsideFileContent ReadOutsideFile(const std::filesystem::path& file, uint64_t maxSize) {
    // O_NONBLOCK: opening a pipe must not wait for a writer; the type check refuses it. Reads
    // of a regular file ignore the flag.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        return Failed(error == ENOENT || error == ENOTDIR ? OutsideFileStatus::NotFound
                                                          : OutsideFileStatus::Unreadable,
                      error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Failed(OutsideFileStatus::Unreadable, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return Failed(OutsideFileStatus::NotRegularFile);
    }
    OutsideFileContent content;
    content.Size = static_cast<uint64_t>(info.st_size);
    if (content.Size > maxSize) {
        content.Status = OutsideFileStatus::TooLarge;
        return content;
    }
    // Read to the end, whatever fstat said: a file that grew since is noticed, and one that
    // grows past the limit is refused.
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Failed(OutsideFileStatus::Unreadable, errno);
        }
        if (got == 0) {
            break;
        }
        if (content.Bytes.size() + static_cast<size_t>(got) > maxSize) {
            content.Size = content.Bytes.size() + static_cast<size_t>(got);
            content.Bytes.clear();
            content.Status = OutsideFileStatus::TooLarge;
            return content;
        }
        content.Bytes.insert(content.Bytes.end(), chunk, chunk + got);
    }
    content.Size = content.Bytes.size();
    content.Status = OutsideFileStatus::Read;
    return content;
}

} // namespace zrv
