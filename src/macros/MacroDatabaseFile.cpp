#include "macros/MacroDatabaseFile.h"

#include "macros/MacroDatabaseError.h"
#include "profiles/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <vector>

namespace zrv {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

// Closes a descriptor on every path out of a function.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

// Reads up to `wanted` bytes; fewer only at the end of the file.
size_t ReadUpTo(int fd, uint8_t* buffer, size_t wanted, const std::string& path) {
    size_t done = 0;
    while (done < wanted) {
        const ssize_t got = ::read(fd, buffer + done, wanted - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw MacroDatabaseError(path, SystemReason(errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace

MacroDatabaseReadResult ReadMacroDatabaseImage(const std::string& path, TuiMacroSetDb& image,
                                               size_t* bytesFound) {
    // O_NONBLOCK: opening a pipe in the file's place must not wait for a writer; the type
    // check below refuses it. Reads of a regular file ignore the flag.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENOENT) {
            return MacroDatabaseReadResult::Missing;
        }
        throw MacroDatabaseError(path, SystemReason(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        throw MacroDatabaseError(path, SystemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw MacroDatabaseError(path, "not a regular file");
    }
    // Straight into the image: the caller reads into a copy it drops unless it loaded.
    const size_t found =
        ReadUpTo(file.get(), reinterpret_cast<uint8_t*>(&image), sizeof(TuiMacroSetDb), path);
    if (bytesFound != nullptr) {
        *bytesFound = found;
    }
    return found < sizeof(TuiMacroSetDb) ? MacroDatabaseReadResult::TooShort
                                         : MacroDatabaseReadResult::Loaded;
}

void WriteMacroDatabaseImage(const std::string& path, const TuiMacroSetDb& image) {
    try {
        WriteFileAtomicallyIfChanged(
            path, std::span(reinterpret_cast<const uint8_t*>(&image), sizeof(image)));
    } catch (const std::filesystem::filesystem_error& error) {
        throw MacroDatabaseError(path, error.code().message());
    }
}

} // namespace zrv
