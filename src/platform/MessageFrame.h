// The frame that carries one message between the programs over their local sockets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zrv {

enum class FrameKind : uint16_t {
    Post = 0,  // the sender does not wait
    Send = 1,  // the sender waits for a Reply on the same connection
    Reply = 2, // answer to a Send; lParam carries the receiver's result
};

struct MessageFrame {
    FrameKind kind = FrameKind::Post;
    uint32_t message = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;
};

// Wire layout, little-endian, fixed size: u32 size (always FrameSize), u32 magic "ZRVM",
// u16 version, u16 kind, u32 message, i64 wParam, i64 lParam.
constexpr size_t FrameSize = 32;
constexpr uint32_t FrameMagic = 0x4D56525A;
constexpr uint16_t FrameVersion = 1;

void EncodeFrame(const MessageFrame& frame, std::span<uint8_t, FrameSize> out);

enum class FrameCheck {
    Incomplete, // more bytes are needed
    Valid,
    Rejected, // malformed, oversized or an unknown message; `reason` says which
};

// Looks at the bytes received so far on one connection (at most FrameSize are kept).
// The size field is judged as soon as it has arrived, so an oversized announcement is
// refused without waiting for its body.
FrameCheck DecodeFrame(std::span<const uint8_t> bytes, MessageFrame& frame, std::string& reason);

// The messages the programs exchange over the sockets.
bool IsExchangedMessage(uint32_t message);

} // namespace zrv
