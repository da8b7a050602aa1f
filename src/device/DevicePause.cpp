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
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + duration;
    ProcessEvents(processEvents);
    if (duration <= std::chrono::milliseconds::zero()) {
        return;
    }
    if (!processEvents) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    // Events that arrive during the pause are handled at least once before it ends.
    do {
        const auto left =
            std::max<Clock::duration>(deadline - Clock::now(), Clock::duration::zero());
        std::this_thread::sleep_for(std::min<Clock::duration>(EventSlice, left));
        ProcessEvents(processEvents);
    } while (Clock::now() < deadline);
}

} // namespace zrv
