#include "device/HidReadThread.h"

#include "common/DebugLog.h"
#include "device/HidTypes.h"
#include "device/TuiHIDData.h"

#include <cerrno>
#include <poll.h>

namespace zrv {

namespace {

// A device that keeps failing reads without going away would otherwise spin the reader.
constexpr int MaxConsecutiveReadFailures = 100;

} // namespace

HidReadThread::HidReadThread(TuiHIDData& owner, HidInterfaceInfo device,
                             std::unique_ptr<HidInputStream> stream, int stopEvent)
    : owner_(owner), device_(std::move(device)),
      deviceId_(device_.HardwareIds.empty() ? std::string() : device_.HardwareIds.front()),
      stream_(std::move(stream)), stopEvent_(stopEvent) {}

HidReadThread::~HidReadThread() {
    if (thread_.joinable()) {
        thread_.detach(); // only reached for a thread that ends on its own (see Join)
    }
}

void HidReadThread::Start() {
    // The thread keeps its object alive, so a reader that stops itself can finish safely.
    thread_ = std::thread([self = shared_from_this()] { self->Run(); });
}

void HidReadThread::Join() {
    if (!thread_.joinable()) {
        return;
    }
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
        return;
    }
    thread_.join();
}

void HidReadThread::ReportDeviceGone() {
    DebugLog("ERROR_DEVICE_NOT_CONNECTED++++++++++++++++ %s", device_.Path.c_str());
    // The interfaces the component keeps are out of date: the next call finds them again.
    owner_.devicesStale_.store(true);
    if (owner_.OnDeviceNotConnected) {
        owner_.OnDeviceNotConnected(deviceId_, device_.Path);
    }
}

void HidReadThread::Run() {
    std::vector<uint8_t> report;
    int failures = 0;
    for (;;) {
        pollfd waits[2] = {{stream_->Fd(), POLLIN, 0}, {stopEvent_, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (waits[1].revents != 0) {
            break; // stop signal
        }
        const bool readable = (waits[0].revents & POLLIN) != 0;
        if (!readable && (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            ReportDeviceGone();
            break;
        }
        size_t size = 0;
        const uint32_t result = stream_->Read(report, size);
        if (result == HidErrorDeviceNotConnected) {
            ReportDeviceGone();
            break;
        }
        if (result != HidSuccess) {
            if (++failures >= MaxConsecutiveReadFailures) {
                ReportDeviceGone();
                break;
            }
            continue;
        }
        failures = 0;
        if (size > 0) {
            report.resize(size);
            owner_.Deliver(deviceId_, device_.Path, device_, report);
        }
    }
    stream_.reset();
    finished_.store(true);
}

} // namespace zrv
