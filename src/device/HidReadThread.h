// One reader of input reports: a thread blocking in poll() on the interface and on the
// component's stop eventfd. A quiet device costs no wake-ups.
#pragma once

#include "device/HidTransport.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace zrv {

class TuiHIDData;

class HidReadThread : public std::enable_shared_from_this<HidReadThread> {
public:
    HidReadThread(TuiHIDData& owner, HidInterfaceInfo device,
                  std::unique_ptr<HidInputStream> stream, int stopEvent);
    HidReadThread(const HidReadThread&) = delete;
    HidReadThread& operator=(const HidReadThread&) = delete;
    ~HidReadThread();

    void Start();
    // Waits for the thread to end; from the reader's own thread (an event handler that stops
    // reading) it lets the thread finish on its own instead.
    void Join();
    bool Finished() const { return finished_.load(); }

private:
    void Run();
    void ReportDeviceGone();

    TuiHIDData& owner_;
    const HidInterfaceInfo device_;
    const std::string deviceId_; // the interface's first hardware identifier
    std::unique_ptr<HidInputStream> stream_;
    const int stopEvent_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

} // namespace zrv
