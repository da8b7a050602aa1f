// Reading a file the user names (a profile to import or to decode). Only a regular file is
// read; it is opened without blocking, so a pipe in its place never waits for a writer, and
// its size is checked before a byte is read, so a huge file or a device that never ends is
// refused instead of filling the memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zrv {

enum class OutsideFileStatus {
    Read,           // Bytes holds the whole file
    NotFound,       // no file of that name (or a folder on the way is missing)
    NotRegularFile, // a folder, pipe, socket or device
    TooLarge,       // more than the limit; Size holds the size found
    Unreadable,     // opening or reading failed; Error holds the errno value
};

struct OutsideFileContent {
    OutsideFileStatus Status = OutsideFileStatus::Unreadable;
    std::vector<uint8_t> Bytes;
    uint64_t Size = 0;
    int Error = 0;
};

OutsideFileContent ReadOutsideFile(const std::filesystem::path& file, uint64_t maxSize);

} // namespace zrv
