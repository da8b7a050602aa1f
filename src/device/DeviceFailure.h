// What a failed device call means for the person at the desk. Two failures end any sequence
// of calls at once, since every call after them would fail the same way: the mouse is gone
// (unplugged, or the virtual mouse ended), or it stopped answering within DeviceCallDeadline.
#pragma once

#include <cstdint>
#include <string>

namespace zrv {

// The texts the programs show (translation keys).
inline constexpr const char* MouseDisconnectedText = "the mouse was disconnected";
inline constexpr const char* MouseStoppedAnsweringText = "the mouse stopped answering";

// HidErrorDeviceNotConnected, or no interface left to send to (HidErrorNoMatchingDevice).
bool IsMouseGone(uint32_t result);
// The call's deadline passed without an answer.
bool IsMouseNotAnswering(uint32_t result);

// Either of the two: no further call of the sequence is made.
inline bool EndsDeviceSequence(uint32_t result) {
    return IsMouseGone(result) || IsMouseNotAnswering(result);
}

// One line for a failed call: the two texts above, the text of a mouse this user may not
// open, or the system's words for any other error value.
std::string DeviceFailureText(uint32_t result);

} // namespace zrv
