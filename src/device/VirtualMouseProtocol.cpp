#include "device/VirtualMouseProtocol.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zrv::vmouse {

FrameWriter& FrameWriter::U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

FrameWriter& FrameWriter::U16(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

FrameWriter& FrameWriter::U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
    return *this;
}

FrameWriter& FrameWriter::Bytes(std::span<const uint8_t> value) {
    U32(static_cast<uint32_t>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
}

FrameWriter& FrameWriter::Text(std::string_view value) {
    const auto* data = reinterpret_cast<const uint8_t*>(value.data());
    return Bytes(std::span<const uint8_t>(data, value.size()));
}

bool FrameReader::Take(size_t count, const uint8_t*& where) {
    if (!ok_ || count > body_.size() - position_) {
        ok_ = false;
        return false;
    }
    where = body_.data() + position_;
    position_ += count;
    return true;
}

std::optional<Message> FrameReader::Type() {
    const uint8_t* where = nullptr;
    if (!Take(1, where)) {
        return std::nullopt;
    }
    return static_cast<Message>(*where);
}

uint8_t FrameReader::U8() {
    const uint8_t* where = nullptr;
    return Take(1, where) ? where[0] : 0;
}

uint16_t FrameReader::U16() {
    const uint8_t* where = nullptr;
    return Take(2, where) ? static_cast<uint16_t>(where[0] | where[1] << 8) : 0;
}

uint32_t FrameReader::U32() {
    const uint8_t* where = nullptr;
    if (!Take(4, where)) {
        return 0;
    }
    return uint32_t(where[0]) | uint32_t(where[1]) << 8 | uint32_t(where[2]) << 16 |
           uint32_t(where[3]) << 24;
}

std::vector<uint8_t> FrameReader::Bytes() {
    const uint32_t length = U32();
    const uint8_t* where = nullptr;
    if (!Take(length, where)) {
        return {};
    }
    return std::vector<uint8_t>(where, where + length);
}

std::string FrameReader::Text() {
    const std::vector<uint8_t> bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

namespace {

int WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

int ReadAll(int fd, uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno == EAGAIN ? ETIMEDOUT : errno;
        }
        if (got == 0) {
            return ECONNRESET;
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
    return 0;
}

// Milliseconds until the deadline, 0 once it has passed.
int RemainingMs(FrameDeadline deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(std::min<long long>(left.count(), INT32_MAX)) : 0;
}

// Waits until the socket is ready for `events`; ETIMEDOUT when the deadline passes first.
int WaitReady(int fd, short events, FrameDeadline deadline) {
    for (;;) {
        const int waitMs = RemainingMs(deadline);
        if (waitMs == 0) {
            return ETIMEDOUT;
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, waitMs);
        if (ready > 0) {
            return 0;
        }
        if (ready < 0 && errno != EINTR) {
            return errno;
        }
    }
}

int WriteAllBy(int fd, const uint8_t* data, size_t size, FrameDeadline deadline) {
    while (size > 0) {
        if (int error = WaitReady(fd, POLLOUT, deadline)) {
            return error;
        }
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

int ReadAllBy(int fd, uint8_t* data, size_t size, FrameDeadline deadline) {
    while (size > 0) {
        if (int error = WaitReady(fd, POLLIN, deadline)) {
            return error;
        }
        const ssize_t got = ::recv(fd, data, size, MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return ECONNRESET;
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
    return 0;
}

std::vector<uint8_t> WithLengthPrefix(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame;
    frame.reserve(body.size() + 4);
    const auto length = static_cast<uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

uint32_t LengthOf(const uint8_t (&prefix)[4]) {
    return uint32_t(prefix[0]) | uint32_t(prefix[1]) << 8 | uint32_t(prefix[2]) << 16 |
           uint32_t(prefix[3]) << 24;
}

} // namespace

int SendFrameBy(int fd, const std::vector<uint8_t>& body, FrameDeadline deadline) {
    const std::vector<uint8_t> frame = WithLengthPrefix(body);
    return WriteAllBy(fd, frame.data(), frame.size(), deadline);
}

int ReceiveFrameBy(int fd, std::vector<uint8_t>& body, FrameDeadline deadline) {
    uint8_t prefix[4];
    if (int error = ReadAllBy(fd, prefix, sizeof prefix, deadline)) {
        return error;
    }
    const uint32_t length = LengthOf(prefix);
    if (length == 0 || length > MaxFrameBody) {
        return EPROTO;
    }
    body.resize(length);
    return ReadAllBy(fd, body.data(), length, deadline);
}

int SendFrame(int fd, const std::vector<uint8_t>& body) {
    const std::vector<uint8_t> frame = WithLengthPrefix(body);
    return WriteAll(fd, frame.data(), frame.size());
}

int ReceiveFrame(int fd, std::vector<uint8_t>& body) {
    uint8_t prefix[4];
    if (int error = ReadAll(fd, prefix, sizeof prefix)) {
        return error;
    }
    const uint32_t length = LengthOf(prefix);
    if (length == 0 || length > MaxFrameBody) {
        return EPROTO;
    }
    body.resize(length);
    return ReadAll(fd, body.data(), length);
}

} // namespace zrv::vmouse
