#include "device/DriverChannel.h"

#include "common/DebugLog.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zrv {

namespace {

void Raise(int eventFd) {
    const uint64_t one = 1;
    if (::write(eventFd, &one, sizeof one) < 0) {
        DebugLog("driver channel: cannot signal: errno %d", errno);
    }
}

void Reset(int eventFd) {
    uint64_t count = 0;
    while (::read(eventFd, &count, sizeof count) > 0) {
    }
}

} // namespace

uint32_t DriverDeviceRW(const std::string& devicePath, void* buffer, uint32_t count,
                        unsigned long ioControlCode) {
    if (buffer == nullptr || count == 0) {
        return EINVAL;
    }
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return DeviceRWOpenFailed;
    }
    uint32_t result = 0;
    if (::ioctl(fd, ioControlCode, buffer) < 0) {
        result = static_cast<uint32_t>(errno);
    }
    ::close(fd);
    return result;
}

DriverChannel::DriverChannel()
    : stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      turn_{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)} {}

DriverChannel::~DriverChannel() {
    Stop();
    for (int fd : {stop_, turn_[0], turn_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

uint32_t DriverChannel::Open(const std::string& devicePath) {
    Stop();
    fd_ = ::open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    return fd_ < 0 ? static_cast<uint32_t>(errno) : 0;
}

void DriverChannel::StartReaders(unsigned long readCode, uint32_t inputLength,
                                 uint32_t outputLength, DataReceived onData) {
    if (fd_ < 0 || stop_ < 0 || turn_[0] < 0 || turn_[1] < 0) {
        return;
    }
    readCode_ = readCode;
    inputLength_ = inputLength;
    outputLength_ = outputLength;
    onData_ = std::move(onData);
    for (int fd : {stop_, turn_[0], turn_[1]}) {
        Reset(fd);
    }
    running_.store(true);
    live_.store(2);
    Raise(turn_[0]);
    for (int i = 0; i < 2; ++i) {
        readers_[i] = std::thread([this, i] { Run(i); });
    }
}

void DriverChannel::Stop() {
    if (stop_ >= 0) {
        Raise(stop_);
    }
    for (std::thread& reader : readers_) {
        if (reader.joinable()) {
            reader.join();
        }
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    running_.store(false);
}

// Waits until `fd` is readable or the stop signal comes.
bool DriverChannel::WaitFor(int fd) {
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (waits[1].revents != 0) {
            return false;
        }
        if ((waits[0].revents & POLLIN) != 0) {
            return true;
        }
        if ((waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return false;
        }
    }
}

void DriverChannel::Run(int self) {
    const int other = 1 - self;
    std::vector<uint8_t> buffer(std::max<uint32_t>({inputLength_, outputLength_, 1}));
    while (WaitFor(turn_[self])) {
        Reset(turn_[self]);
        if (!WaitFor(fd_)) {
            break;
        }
        std::fill(buffer.begin(), buffer.end(), 0);
        const int got = ::ioctl(fd_, readCode_, buffer.data());
        if (got < 0 && errno != EAGAIN && errno != EINTR) {
            DebugLog("driver channel: read request failed: errno %d", errno);
            break; // the device went away or refuses: this reader ends
        }
        const uint32_t bytes = got > 0 ? std::min<uint32_t>(static_cast<uint32_t>(got),
                                                            static_cast<uint32_t>(buffer.size()))
                                       : 0;
        lastBytes_.store(bytes);
        // Delivered before the turn passes, so the bytes reach the owner in the order read.
        if (bytes > 0 && onData_) {
            onData_(buffer.data(), bytes);
        }
        Raise(turn_[other]);
    }
    live_.fetch_sub(1);
}

} // namespace zrv
