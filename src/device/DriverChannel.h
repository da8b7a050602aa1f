// The driver component's data channel: one descriptor on the driver's character device and two
// reader threads that take turns. On its turn a reader waits in poll() until the device is
// readable (or the stop eventfd fires), issues one read request (an ioctl whose result is the
// number of bytes it left in the buffer), hands the bytes on and gives the turn to the other
// reader. No timed polling: a quiet device costs no wake-ups.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zrv {

// DeviceRW's result when the device node cannot be opened.
inline constexpr uint32_t DeviceRWOpenFailed = 21;

// Opens `devicePath` for reading and writing, sends one ioctl with `buffer` (`count` bytes, in
// and out), closes it. 0 or the errno value of the request; DeviceRWOpenFailed when the node
// cannot be opened; EINVAL for an empty buffer.
uint32_t DriverDeviceRW(const std::string& devicePath, void* buffer, uint32_t count,
                        unsigned long ioControlCode);

class DriverChannel {
public:
    using DataReceived = std::function<void(const uint8_t* Buffer, uint32_t BufferSize)>;

    DriverChannel();
    ~DriverChannel(); // stops and joins the readers
    DriverChannel(const DriverChannel&) = delete;
    DriverChannel& operator=(const DriverChannel&) = delete;

    // Opens the read descriptor. 0 or the errno value.
    uint32_t Open(const std::string& devicePath);
    // Starts both readers, the first holding the turn. Each request gets a buffer of
    // max(inputLength, outputLength) bytes whose first inputLength bytes are zero.
    void StartReaders(unsigned long readCode, uint32_t inputLength, uint32_t outputLength,
                      DataReceived onData);
    // Signals stop, waits for both readers and closes the descriptor.
    void Stop();
    bool Running() const { return running_.load(); }
    // Readers still in their loop.
    int LiveReaders() const { return live_.load(); }
    uint32_t LastBytesRead() const { return lastBytes_.load(); }

private:
    void Run(int self);
    bool WaitFor(int fd); // false on stop or failure

    int fd_ = -1;
    int stop_ = -1;
    int turn_[2] = {-1, -1};
    std::thread readers_[2];
    std::atomic<bool> running_{false};
    std::atomic<int> live_{0};
    std::atomic<uint32_t> lastBytes_{0};
    unsigned long readCode_ = 0;
    uint32_t inputLength_ = 0;
    uint32_t outputLength_ = 0;
    DataReceived onData_;
};

} // namespace zrv
