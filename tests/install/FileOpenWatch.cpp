#include "FileOpenWatch.h"

#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace zrv::testing {

FileOpenWatch::FileOpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileOpenWatch::~FileOpenWatch() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FileOpenWatch::Watch(const std::filesystem::path& folder) {
    if (fd_ < 0) {
        return false;
    }
    const int wd = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ONLYDIR);
    if (wd < 0) {
        return false;
    }
    folders_.insert({wd, folder});
    return true;
}

void FileOpenWatch::ReadEvents() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) {
            return; // EAGAIN: nothing more for now
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) {
                for (const auto& [wd, folder] : folders_) {
                    if (wd == event->wd) {
                        opened_.insert(folder / event->name);
                    }
                }
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

std::set<std::filesystem::path>
FileOpenWatch::WaitForOpens(const std::set<std::filesystem::path>& files,
                            std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        ReadEvents();
        std::set<std::filesystem::path> missing;
        for (const auto& file : files) {
            if (opened_.count(file) == 0) {
                missing.insert(file);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (missing.empty() || left.count() <= 0 || fd_ < 0) {
            return missing;
        }
        pollfd ready{fd_, POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(left.count()));
    }
}

} // namespace zrv::testing
