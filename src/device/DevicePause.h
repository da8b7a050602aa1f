// The fixed pauses between device commands. The device calls block the caller's thread, so
// a pause keeps the caller's event processing going (for a window: repaint, progress bar)
// through a callback; the core itself knows no event loop.
#pragma once

#include <chrono>
#include <functional>

namespace zrv {

// Handles the events that are waiting, then returns. May be empty (nothing to process).
using ProcessPendingEvents = std::function<void()>;

constexpr std::chrono::milliseconds DeviceCommandPause{100};

// Processes pending events, then waits `duration` while still processing them.
void PauseProcessingEvents(const ProcessPendingEvents& processEvents,
                           std::chrono::milliseconds duration = DeviceCommandPause);

// Processes pending events once, without waiting.
void ProcessEvents(const ProcessPendingEvents& processEvents);

} // namespace zrv
