// Bytes from a local peer as the message bus reads them: in pieces of any size, at most one
// frame per look. A frame that is accepted must encode back to the same bytes.
#include "platform/MessageFrame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zrv;
    std::array<uint8_t, FrameSize> buffer{};
    size_t filled = 0;
    for (size_t offset = 0; offset < size && filled < FrameSize;) {
        // The first byte of each step says how many bytes arrive next (1..8).
        const size_t step = std::min<size_t>(
            {static_cast<size_t>(1 + data[offset] % 8), size - offset, FrameSize - filled});
        std::memcpy(buffer.data() + filled, data + offset, step);
        filled += step;
        offset += step;
        MessageFrame frame;
        std::string reason;
        const FrameCheck check = DecodeFrame({buffer.data(), filled}, frame, reason);
        if (check == FrameCheck::Rejected) {
            if (reason.empty())
                std::abort();
            return 0;
        }
        if (check == FrameCheck::Valid) {
            std::array<uint8_t, FrameSize> again{};
            EncodeFrame(frame, again);
            if (filled != FrameSize || again != buffer)
                std::abort();
            return 0;
        }
    }
    return 0;
}
