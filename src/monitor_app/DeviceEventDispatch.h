// What the monitor does with one device event taken from its own queue.
#pragma once

#include "common/ProfileRecords.h"

namespace zrv {

// Event codes of MSG_MON_DEVICE_EVENT: a key index 0..23, or 21 + profile index.
constexpr int FirstProfileEventCode = 21;
constexpr int LastProfileEventCode = 25;

struct MonitorAction {
    enum Kind { None, MicrophoneMute, SelectProfile };
    Kind kind = None;
    int profileIndex = 0; // SelectProfile
    bool operator==(const MonitorAction&) const = default;
};

// Codes 0..18: the button entry of the current profile; only the microphone-mute entry
// (its function-table row, with the host-notification class) does something. Codes 21..25:
// switch to profile code - 21. Codes 19, 20 and above 25 have no action.
MonitorAction DispatchDeviceEvent(int code, const TMouseProfileInfo& currentProfile);

} // namespace zrv
