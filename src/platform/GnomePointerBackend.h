// GNOME's pointer settings in GSettings (org.gnome.desktop.peripherals.mouse): "speed",
// "accel-profile" and "double-click". GNOME has no setting for the wheel lines. Whatever
// GSettings backend the session uses receives the values (dconf normally; the keyfile
// backend when GSETTINGS_BACKEND=keyfile).
#pragma once

#include "platform/PointerBackend.h"

namespace zrv {

class GnomePointerBackend : public PointerBackend {
public:
    // Whether the mouse schema is installed.
    static bool Available();

    std::string Name() const override { return "GNOME"; }
    PointerSettingResult SetAcceleration(int level) override;
    PointerSettingResult SetSpeed(int speed) override;
    PointerSettingResult SetWheelLines(int lines) override;
    PointerSettingResult SetDoubleClickTime(int milliseconds) override;
};

} // namespace zrv
