/*
 * Sorts a call's result value into gone, not answering, access denied or other, and picks the text
 * for it.
 */
#include "device/DeviceFailure.h"

#include "device/HidAccess.h"
#include "device/HidTypes.h"

#include <cerrno>
#include <cstring>

namespace zrv {

bool IsMouseGone(uint32_t result) {
    return result == HidErrorDeviceNotConnected || result == HidErrorNoMatchingDevice;
}

bool IsMouseNotAnswering(uint32_t result) {
    return result == ETIMEDOUT;
}

std::string DeviceFailureText(uint32_t result) {
    if (IsMouseGone(result)) {
        return MouseDisconnectedText;
    }
    if (IsMouseNotAnswering(result)) {
        return MouseStoppedAnsweringText;
    }
    if (IsAccessDenied(result)) {
        return MouseAccessDeniedText;
    }
    // The returned std::string copies the words at once, as strerror may reuse its buffer.
    return std::strerror(static_cast<int>(result));
}

} // namespace zrv
