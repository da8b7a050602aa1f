// The frames spoken on the virtual mouse's Unix socket, shared by the server and the
// client transport.
//
// A frame is a 4-byte little-endian body length followed by the body; the body starts with
// a message type byte. Integers inside bodies are little-endian; a byte string is a 32-bit
// length and the bytes; a text is a byte string holding UTF-8.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zrv::vmouse {

// Large enough for a 64 KiB memory dump and its few header bytes; anything longer is
// refused before it is read.
constexpr uint32_t MaxFrameBody = 65536 + 64;

enum class Message : uint8_t {
    // requests
    ListInterfaces = 0x01,
    SetFeature = 0x02,      // u8 interface, bytes report
    GetFeature = 0x03,      // u8 interface, u8 report id, u32 length
    WriteOutput = 0x04,     // u8 interface, bytes report
    SubscribeInput = 0x05,  // u8 interface; input reports follow on this connection
    SubscribeEvents = 0x06, // plug and unplug events follow on this connection
    Dump = 0x10,            // u32 address, u32 length
    Log = 0x11,
    Press = 0x12,  // u32 button
    Unplug = 0x13, // [u32 after: unplug once that many more feature calls were served]
    Plug = 0x14,
    FailNext = 0x15, // u32 count, u32 errno [, u32 after: that many calls succeed first]
    Delay = 0x16,    // u32 milliseconds
    // answers and pushed messages
    Result = 0x80,        // u32 result (0 or an errno value)
    InterfaceList = 0x81, // u8 count, then per interface: u8 number, u16 vid, u16 pid,
                          // text path, bytes report descriptor
    Report = 0x82,        // u32 result, bytes report
    InputReport = 0x83,   // u8 interface, bytes report
    DeviceGone = 0x84,    // the subscribed interface was unplugged; the connection closes
    DeviceEvent = 0x85,   // u8 kind (DeviceEventKind)
    Text = 0x86,          // u32 result, text (one log line per frame, then a Result)
};

enum class DeviceEventKind : uint8_t { Arrival = 1, Removal = 2 };

// Builds one frame body.
class FrameWriter {
public:
    explicit FrameWriter(Message type) { bytes_.push_back(static_cast<uint8_t>(type)); }
    FrameWriter& U8(uint8_t value);
    FrameWriter& U16(uint16_t value);
    FrameWriter& U32(uint32_t value);
    FrameWriter& Bytes(std::span<const uint8_t> value);
    FrameWriter& Text(std::string_view value);
    const std::vector<uint8_t>& Body() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads the fields of one frame body. Every read is checked against the end of the body;
// after a failed read ok() stays false and further reads return zeros.
class FrameReader {
public:
    explicit FrameReader(std::span<const uint8_t> body) : body_(body) {}
    std::optional<Message> Type();
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    std::vector<uint8_t> Bytes();
    std::string Text();
    bool ok() const { return ok_; }
    bool AtEnd() const { return ok_ && position_ == body_.size(); }

private:
    bool Take(size_t count, const uint8_t*& where);
    std::span<const uint8_t> body_;
    size_t position_ = 0;
    bool ok_ = true;
};

// Sends one frame; returns 0 or an errno value. Never raises SIGPIPE.
int SendFrame(int fd, const std::vector<uint8_t>& body);

// Receives one frame into body. Returns 0, an errno value, EPROTO for a length of 0 or above
// MaxFrameBody, or ECONNRESET when the peer closed the connection.
int ReceiveFrame(int fd, std::vector<uint8_t>& body);

// The same two with a deadline for the whole frame: ETIMEDOUT when it passes first, however
// the peer spreads its bytes over time.
using FrameDeadline = std::chrono::steady_clock::time_point;
int SendFrameBy(int fd, const std::vector<uint8_t>& body, FrameDeadline deadline);
int ReceiveFrameBy(int fd, std::vector<uint8_t>& body, FrameDeadline deadline);

} // namespace zrv::vmouse
