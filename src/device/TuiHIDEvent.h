// TuiHIDEvent: tells its owner, on the main thread, when a HID interface arrives or goes, and
// when the device tree changed. It also raises one arrival 1.5 s after creation, so a mouse
// plugged in before start is treated like a new one. It does not look at which device it was.
//
// With hidraw the events come from a libudev monitor on the hidraw subsystem; with the
// virtual transport from the virtual mouse's plug and unplug. Needs a running Qt event loop
// (QCoreApplication) on the creating thread; the interface itself carries no Qt type.
#pragma once

#include "device/HidTransport.h"

#include <functional>
#include <memory>

namespace zrv {

class TuiHIDEvent {
public:
    using TNotifyEvent = std::function<void(TuiHIDEvent* Sender)>;

    static constexpr int StartArrivalDelayMs = 1500;

    // transport: where events come from; null = the one chosen by ZRV_HID_TRANSPORT.
    explicit TuiHIDEvent(std::shared_ptr<HidTransport> transport = nullptr);
    ~TuiHIDEvent();
    TuiHIDEvent(const TuiHIDEvent&) = delete;
    TuiHIDEvent& operator=(const TuiHIDEvent&) = delete;

    TNotifyEvent OnDeviceArrival;
    TNotifyEvent OnDeviceRemove;
    TNotifyEvent OnDeviceChange;

private:
    class Watcher;
    std::unique_ptr<Watcher> watcher_;
};

} // namespace zrv
