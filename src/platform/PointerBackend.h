// One way of setting the desktop's pointer settings (the X server, GNOME's settings, KDE's
// configuration files). A backend says honestly when it has no place for a setting; the
// caller reports that instead of pretending it was set.
#pragma once

#include <string>

namespace zrv {

enum class PointerSettingResult {
    Done,
    Unsupported, // this desktop has no such setting (or no device that takes it)
    Failed,      // it has one, but setting it did not work
};

class PointerBackend {
public:
    virtual ~PointerBackend() = default;
    virtual std::string Name() const = 0;
    // Acceleration level 0..3 (0 = off), see AccelerationTable.
    virtual PointerSettingResult SetAcceleration(int level) = 0;
    // Pointer speed 1..20, 10 = the motion of the mouse unchanged.
    virtual PointerSettingResult SetSpeed(int speed) = 0;
    virtual PointerSettingResult SetWheelLines(int lines) = 0;
    virtual PointerSettingResult SetDoubleClickTime(int milliseconds) = 0;
};

} // namespace zrv
