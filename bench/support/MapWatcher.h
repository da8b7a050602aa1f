// Tells when a program's window appears on an X display: a client of its own that selects
// SubstructureNotify on the root window, so the server sends it the MapNotify of every
// top-level window the moment it is mapped. Nothing is polled and no helper program runs
// while a start is measured.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

struct xcb_connection_t;

namespace zrv::bench {

class MapWatcher {
public:
    using Clock = std::chrono::steady_clock;

    explicit MapWatcher(const std::string& display);
    ~MapWatcher();
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // False when the display could not be reached.
    bool connected() const { return connection_ != nullptr; }

    // Waits for the map of a top-level window whose _NET_WM_PID is `pid` (menus and tooltips,
    // which are override-redirect, do not count). The answer is when the event arrived, or
    // nothing once `limit` has passed. Maps of other programs' windows are passed over.
    std::optional<Clock::time_point> WaitForMapOf(pid_t pid, std::chrono::milliseconds limit);

private:
    std::optional<pid_t> WindowPid(unsigned window);

    xcb_connection_t* connection_ = nullptr;
    unsigned pidAtom_ = 0;
};

} // namespace zrv::bench
