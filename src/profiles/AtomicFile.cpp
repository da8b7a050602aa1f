#include "profiles/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace zrv {

namespace {

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

// Makes the rename itself durable; a folder that refuses fsync is not an error.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Closes the descriptor and removes the temporary file unless the write was committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        std::string pattern =
            (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
        fd_ = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) {
            ThrowFileError("cannot create a temporary file", target, errno);
        }
        path_ = pattern;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
        if (!committed_) {
            unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Runs of all-zero pieces are left as holes, which read back as zeros: a mostly empty
    // record (the macro database is half a megabyte of empty slots) then costs neither disk
    // space nor the flush's writes. The length is set at the end, for a trailing hole.
    void WriteAll(std::span<const uint8_t> bytes) {
        size_t runStart = 0;
        for (size_t offset = 0; offset < bytes.size(); offset += HolePiece) {
            const size_t length = std::min(HolePiece, bytes.size() - offset);
            if (AllZero(bytes.subspan(offset, length))) {
                WriteAt(bytes.subspan(runStart, offset - runStart), runStart);
                runStart = offset + length;
            }
        }
        WriteAt(bytes.subspan(runStart), runStart);
        if (ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) {
            ThrowFileError("cannot write file", path_, errno);
        }
    }

    // The new file gets the usual permissions of a file the user creates (0666 less the
    // umask), not mkstemp's 0600.
    void SetDefaultMode() {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd_, 0666 & ~mask);
    }

    void CommitTo(const std::filesystem::path& target) {
        if (fsync(fd_) != 0) {
            ThrowFileError("cannot flush file", path_, errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) {
            ThrowFileError("cannot close file", path_, errno);
        }
        if (rename(path_.c_str(), target.c_str()) != 0) {
            ThrowFileError("cannot replace file", target, errno);
        }
        committed_ = true;
        SyncFolder(target.parent_path());
    }

private:
    static constexpr size_t HolePiece = 4096;

    void WriteAt(std::span<const uint8_t> bytes, size_t offset) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                           static_cast<off_t>(offset + done));
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0) {
                ThrowFileError("cannot write file", path_, errno);
            }
            done += static_cast<size_t>(written);
        }
    }

    int fd_ = -1;
    std::filesystem::path path_;
    bool committed_ = false;
};

// True when `file` is a regular file whose content is exactly `bytes`. Any doubt (missing,
// unreadable, another kind of file, another size) answers false, so the caller writes.
bool HoldsExactly(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<uint64_t>(info.st_size) == bytes.size();
    uint8_t chunk[65536];
    size_t done = 0;
    while (same && done < bytes.size()) {
        const ssize_t got = read(fd, chunk, std::min(sizeof chunk, bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        same = got > 0 && std::memcmp(chunk, bytes.data() + done, static_cast<size_t>(got)) == 0;
        done += got > 0 ? static_cast<size_t>(got) : 0;
    }
    close(fd);
    return same;
}

} // namespace

bool AllZero(std::span<const uint8_t> bytes) {
    return bytes.empty() ||
           (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

bool WriteFileAtomicallyIfChanged(const std::filesystem::path& target,
                                  std::span<const uint8_t> bytes) {
    if (HoldsExactly(target, bytes)) {
        return false;
    }
    WriteFileAtomically(target, bytes);
    return true;
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    const std::filesystem::path absoluteTarget = std::filesystem::absolute(target);
    TemporaryFile temporary(absoluteTarget);
    temporary.SetDefaultMode();
    temporary.WriteAll(bytes);
    temporary.CommitTo(absoluteTarget);
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file) {
    // O_NONBLOCK: a pipe swapped in after the caller looked must not wait for a writer (it
    // then reads as empty). Reads of a regular file ignore the flag.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ThrowFileError("cannot open file", file, errno);
    }
    // The buffer is sized once from the file's length and read into in place: a profile is
    // read at every start, and a buffer grown chunk by chunk took and copied three blocks
    // of fresh memory for each. It holds one byte more than the length, so the read that
    // finds the end needs no larger buffer. Reading goes on to the end whatever the length
    // said, so a file that grew since (or a pipe, with no length) is still read whole.
    struct stat info {};
    const size_t expected = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
                                ? static_cast<size_t>(info.st_size)
                                : 0;
    constexpr size_t growth = 65536;
    std::vector<uint8_t> content(expected > 0 ? expected + 1 : growth);
    size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            content.resize(content.size() + growth);
        }
        const ssize_t got = read(fd, content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            close(fd);
            ThrowFileError("cannot read file", file, error);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    close(fd);
    content.resize(filled);
    return content;
}

} // namespace zrv
