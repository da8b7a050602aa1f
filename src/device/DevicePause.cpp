#include "device/DevicePause.h"

#include <algorithm>
#include <thread>

namespace zrv {

namespace {

// How long the caller's events may wait during a pause: short enough to keep a window
// painting smoothly.
constexpr std::chrono::milliseconds EventSlice{10};

} // namespace

void ProcessEvents(const ProcessPendingEvents& processEvents) {
    if (processEvents) {
        processEvents();
    }
}

void PauseProcessingEvents(const ProcessPendingEvents& processEvents,
                           std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    ProcessEvents(processEvents);
    if (!processEvents) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(EventSlice, deadline - now));
        ProcessEvents(processEvents);
    }
}

} // namespace zrv
