// The X server's pointer settings: the acceleration through the core pointer control (and
// the libinput profile, flat or adaptive, of pointers that have one), the speed through
// libinput's "libinput Accel Speed" property of every pointer that has it.
// The X server keeps neither wheel lines nor a double-click time; those are left to the
// toolkits. Each call opens its own display connection, so it may run on any thread.
#pragma once

#include "platform/PointerBackend.h"

#include <string>

namespace zrv {

class X11PointerBackend : public PointerBackend {
public:
    // `displayName` empty: $DISPLAY.
    explicit X11PointerBackend(std::string displayName = {});

    // Whether the display can be opened at all.
    static bool Reachable(const std::string& displayName = {});

    std::string Name() const override { return "X11"; }
    PointerSettingResult SetAcceleration(int level) override;
    PointerSettingResult SetSpeed(int speed) override;
    PointerSettingResult SetWheelLines(int lines) override;
    PointerSettingResult SetDoubleClickTime(int milliseconds) override;

private:
    std::string displayName_;
};

} // namespace zrv
