#include "macros/MacroDatabaseFile.h"

#include "macros/MacroDatabaseError.h"
#include "profiles/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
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

// Fills `buffer` from the file; fewer bytes only at the end of the file.
size_t ReadChunk(int fd, std::span<uint8_t> buffer, const std::string& path) {
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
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

// Reads up to `wanted` bytes into `image`, which is zero already; fewer only at the end of
// the file. The file's pages of zeros are not copied, so the image's memory behind them is
// never touched: most of the half megabyte of macro slots is empty, and every page a
// program first touches costs it a page fault.
size_t ReadIntoZeroedImage(int fd, uint8_t* image, size_t wanted, const std::string& path) {
    constexpr size_t Page = 4096;
    std::vector<uint8_t> chunk(4 * Page);
    size_t done = 0;
    while (done < wanted) {
        const size_t got =
            ReadChunk(fd, std::span(chunk).first(std::min(chunk.size(), wanted - done)), path);
        for (size_t offset = 0; offset < got; offset += Page) {
            const auto page = std::span(chunk).subspan(offset, std::min(Page, got - offset));
            if (!AllZero(page)) {
                std::memcpy(image + done + offset, page.data(), page.size());
            }
        }
        done += got;
        if (got < chunk.size()) {
            break;
        }
    }
    return done;
}

} // namespace

MacroDatabaseReadResult ReadMacroDatabaseImage(const std::string& path,
                                               std::unique_ptr<TuiMacroSetDb>& image,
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
    image.reset(new TuiMacroSetDb); // zeroed by its operator new, without touching its pages
    const size_t found = ReadIntoZeroedImage(file.get(), reinterpret_cast<uint8_t*>(image.get()),
                                             sizeof(TuiMacroSetDb), path);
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
