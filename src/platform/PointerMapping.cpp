/*
 * Converts pointer speed and acceleration levels into X server and libinput values by plain
 * arithmetic, without touching any device.
 */
#include "platform/PointerMapping.h"

#include "platform/PointerSettingsBlock.h"

#include <algorithm>

namespace zrv {

namespace {

constexpr int NeutralSpeed = 10;
constexpr double SpeedStep = 0.1;

} // namespace

std::optional<XPointerAcceleration> XAccelerationOfLevel(int level) {
    if (!IsAccelerationLevel(level)) {
        return std::nullopt;
    }
    const TMouseAcceleration& windows = AccelerationTable[static_cast<size_t>(level)];
    if (windows.Acceleration == 0) {
        return XPointerAcceleration{1, 1, 0};
    }
    // Level 1 gives 2/1 beyond 7 pixels, level 2 gives 3/1 beyond 4.
    const int factor = windows.Acceleration == 1 ? 2 : 3;
    return XPointerAcceleration{factor, 1, windows.Threshold1};
}

double LibinputSpeedOf(int speed) {
    // Speed 15 gives 0.5, speed 1 gives -0.9, and 25 would be clamped to 1.0.
    return std::clamp((speed - NeutralSpeed) * SpeedStep, -1.0, 1.0);
}

bool IsFlatProfileLevel(int level) {
    return level == 0;
}

} // namespace zrv
