/*
 * Converts messages to and from their 32-byte wire form and decides which received bytes count as
 * a message. EncodeFrame and DecodeFrame must agree on every offset, and both go through Put and
 * Get, which fix the byte order whatever the machine's own. DecodeFrame can be called again with a
 * growing buffer until it stops answering Incomplete.
 */
#include "platform/MessageFrame.h"

#include "common/Messages.h"

namespace zrv {
namespace {

// Writes the lowest byte first: 32 as a uint32_t becomes 20 00 00 00 in hex. Shifting the unsigned
// copy also carries negative values, so -1 as an int64_t becomes eight FF bytes, which Get turns
// back into -1.
template <typename T> void Put(uint8_t* out, T value) {
    const auto raw = static_cast<uint64_t>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<uint8_t>(raw >> (8 * i));
}

template <typename T> T Get(const uint8_t* in) {
    uint64_t raw = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        raw |= static_cast<uint64_t>(in[i]) << (8 * i);
    return static_cast<T>(raw);
}

} // namespace

// DecodeFrame refuses a Post or Send whose message is not listed here, and the receiver then
// closes the connection. A new message must be added here before it can be exchanged.
bool IsExchangedMessage(uint32_t message) {
    switch (message) {
    case MSG_MON_RELOAD_PROFILES:
    case MSG_CFG_TERMINATE:
    case MSG_MON_RELOAD_LANGUAGE:
    case MSG_CFG_RESERVED:
    case MSG_CFG_SELECT_PROFILE:
    case MSG_CFG_DPI_INDEX:
    case MSG_CFG_REPORT_RATE:
    case MSG_CFG_LIGHT_MODE:
    case MSG_CFG_SHOW_WINDOW:
    case MSG_MON_RELOAD_RULES:
        return true;
    default:
        return false; // MSG_MON_DEVICE_EVENT stays inside the monitor
    }
}

void EncodeFrame(const MessageFrame& frame, std::span<uint8_t, FrameSize> out) {
    uint8_t* p = out.data();
    // The fields fill the frame without gaps: 4 + 4 + 2 + 2 + 4 + 8 + 8 = 32 bytes.
    Put<uint32_t>(p + 0, FrameSize);
    Put<uint32_t>(p + 4, FrameMagic);
    Put<uint16_t>(p + 8, FrameVersion);
    Put<uint16_t>(p + 10, static_cast<uint16_t>(frame.kind));
    Put<uint32_t>(p + 12, frame.message);
    Put<int64_t>(p + 16, frame.wParam);
    Put<int64_t>(p + 24, frame.lParam);
}

FrameCheck DecodeFrame(std::span<const uint8_t> bytes, MessageFrame& frame, std::string& reason) {
    // Four bytes are needed to read the size. An announced 40 is then rejected at once, while a
    // correct 32 with only 10 bytes present is Incomplete.
    if (bytes.size() < 4)
        return FrameCheck::Incomplete;
    const auto size = Get<uint32_t>(bytes.data());
    if (size != FrameSize) {
        reason = size > FrameSize ? "oversized frame (" + std::to_string(size) + " bytes)"
                                  : "short frame (" + std::to_string(size) + " bytes)";
        return FrameCheck::Rejected;
    }
    if (bytes.size() < FrameSize)
        return FrameCheck::Incomplete;
    const uint8_t* p = bytes.data();
    if (Get<uint32_t>(p + 4) != FrameMagic || Get<uint16_t>(p + 8) != FrameVersion) {
        reason = "not a message frame";
        return FrameCheck::Rejected;
    }
    const auto kind = Get<uint16_t>(p + 10);
    // Checked before the cast, so that frame.kind only ever holds one of the named kinds; Reply
    // must stay the highest value for this test.
    if (kind > static_cast<uint16_t>(FrameKind::Reply)) {
        reason = "unknown frame kind " + std::to_string(kind);
        return FrameCheck::Rejected;
    }
    frame.kind = static_cast<FrameKind>(kind);
    frame.message = Get<uint32_t>(p + 12);
    frame.wParam = Get<int64_t>(p + 16);
    frame.lParam = Get<int64_t>(p + 24);
    // The fields are already filled in at this point, so callers may use frame only when the
    // result is Valid. A Reply is not checked against the list.
    if (frame.kind != FrameKind::Reply && !IsExchangedMessage(frame.message)) {
        reason = "unknown message " + std::to_string(frame.message);
        return FrameCheck::Rejected;
    }
    return FrameCheck::Valid;
}

} // namespace zrv
