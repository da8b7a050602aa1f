// Button assignments the monitor's process tests write into a profile before zrvctl puts
// it into the mouse.
#pragma once

#include "common/ProfileRecords.h"

#include <cstdint>

namespace zrvtest {

// The button mutes the microphone: the host notification with the button's own mask.
void AssignMicrophoneMute(zrv::TMOUSECONFIGINFO& config, int button);
// The button runs a basic function of the mouse (profile switch, DPI up, ...).
void AssignBasicFunction(zrv::TMOUSECONFIGINFO& config, int button, int32_t code);

} // namespace zrvtest
