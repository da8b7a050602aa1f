#include "device/VirtualMouseProtocol.h"

#include <cerrno>
#include <cstring>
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

} // namespace

int SendFrame(int fd, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame;
    frame.reserve(body.size() + 4);
    const auto length = static_cast<uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), body.begin(), body.end());
    return WriteAll(fd, frame.data(), frame.size());
}

int ReceiveFrame(int fd, std::vector<uint8_t>& body) {
    uint8_t prefix[4];
    if (int error = ReadAll(fd, prefix, sizeof prefix)) {
        return error;
    }
    const uint32_t length = uint32_t(prefix[0]) | uint32_t(prefix[1]) << 8 |
                            uint32_t(prefix[2]) << 16 | uint32_t(prefix[3]) << 24;
    if (length == 0 || length > MaxFrameBody) {
        return EPROTO;
    }
    body.resize(length);
    return ReadAll(fd, body.data(), length);
}

} // namespace zrv::vmouse
