// How the pointer page's values (pointer speed 1..20 and the four acceleration levels, each
// a pair of thresholds with a doubling step) translate into what Linux desktops take.
#pragma once

#include <optional>

namespace zrv {

// X server pointer control: beyond `threshold` pixels per event the motion is multiplied by
// numerator / denominator. Its one threshold and one factor take the first threshold of a
// level and its factor: doubling for one step, three times for the two steps of level 2
// (doubled beyond 4, doubled again beyond 6). Level 0 is factor 1, no acceleration.
struct XPointerAcceleration {
    int numerator;
    int denominator;
    int threshold;
};
std::optional<XPointerAcceleration> XAccelerationOfLevel(int level);

// libinput's accel speed -1..1 (GNOME's "speed" and KDE's libinput setting use the same
// scale): speed 10 is 0, every step a tenth, clamped at the ends.
double LibinputSpeedOf(int speed);

// libinput has no levels, only a profile: level 0 is "flat" (no acceleration), the others
// "adaptive".
bool IsFlatProfileLevel(int level);

} // namespace zrv
