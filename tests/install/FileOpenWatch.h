// Watches folders for files being opened (inotify), so a test can see which data files a
// program it started really reads.
#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

namespace zrv::testing {

class FileOpenWatch {
public:
    FileOpenWatch();
    ~FileOpenWatch();
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // Watches the files directly inside `folder`. False when the folder cannot be watched.
    bool Watch(const std::filesystem::path& folder);

    // Waits until each of `files` (full paths inside watched folders) has been opened since
    // the watch began, or the time is up. Returns the ones not seen.
    std::set<std::filesystem::path> WaitForOpens(const std::set<std::filesystem::path>& files,
                                                 std::chrono::milliseconds timeout);

private:
    void ReadEvents();

    int fd_ = -1;
    std::set<std::pair<int, std::filesystem::path>> folders_;
    std::set<std::filesystem::path> opened_;
};

} // namespace zrv::testing
