// Whether the mouse is there but this user may not open it: the hidraw nodes of a fresh
// installation belong to root until the udev rule gives them to the person at the desk. The
// programs say so in words a person can act on instead of acting as if no mouse were there.
#pragma once

#include <cstdint>

namespace zrv {

class TuiHIDData;

// The text the programs show (a translation key).
inline constexpr const char* MouseAccessDeniedText =
    "the mouse is present but this user may not open it; install the udev rule or re-plug the "
    "mouse";

// An error value of a device call that means "not allowed".
bool IsAccessDenied(uint32_t result);

// True when listed interfaces with the vendor collection are present and none of them may be
// opened by this process for lack of permission.
bool MouseAccessDenied(TuiHIDData& hid);

} // namespace zrv
