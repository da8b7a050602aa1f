#include "macros/MacroDatabaseFile.h"

#include "macros/MacroDatabaseError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    // Closes now so that a failing close (a late write error) is seen.
    int release() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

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

void WriteAll(int fd, const uint8_t* bytes, size_t size, const std::string& path) {
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, bytes + done, size - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw MacroDatabaseError(path, SystemReason(errno));
        }
        done += static_cast<size_t>(put);
    }
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; a folder that refuses fsync is not an error.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

MacroDatabaseReadResult ReadMacroDatabaseImage(const std::string& path, TuiMacroSetDb& image) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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
    // Read into a scratch buffer first so a short or failing read leaves the image as it was.
    std::vector<uint8_t> bytes(sizeof(TuiMacroSetDb));
    if (ReadUpTo(file.get(), bytes.data(), bytes.size(), path) < bytes.size()) {
        return MacroDatabaseReadResult::TooShort;
    }
    std::memcpy(&image, bytes.data(), bytes.size());
    return MacroDatabaseReadResult::Loaded;
}

void WriteMacroDatabaseImage(const std::string& path, const TuiMacroSetDb& image) {
    const std::string folder = FolderOf(path);
    std::string temporary = folder + "/." + FileNameOf(path) + ".XXXXXX";
    FileHandle file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        throw MacroDatabaseError(path, SystemReason(errno));
    }
    try {
        WriteAll(file.get(), reinterpret_cast<const uint8_t*>(&image), sizeof(image), path);
        if (::fsync(file.get()) != 0 || file.release() != 0) {
            throw MacroDatabaseError(path, SystemReason(errno));
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            throw MacroDatabaseError(path, SystemReason(errno));
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(folder);
}

} // namespace zrv
