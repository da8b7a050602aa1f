// GNOME's pointer settings in GSettings (org.gnome.desktop.peripherals.mouse): "speed",
// "accel-profile" and "double-click". GNOME has no setting for the wheel lines. Whatever
// GSettings backend the session uses receives the values (dconf normally; the keyfile
// backend when GSETTINGS_BACKEND=keyfile).
#pragma once

#include "platform/PointerBackend.h"

typedef struct _GSettingsBackend GSettingsBackend;

namespace zrv {

class GnomePointerBackend : public PointerBackend {
public:
    // `backend` null: the session's GSettings backend. Otherwise the values go to that backend
    // (for example a keyfile backend on a file of our choosing), which this object keeps a
    // reference to.
    explicit GnomePointerBackend(GSettingsBackend* backend = nullptr);
    ~GnomePointerBackend() override;
    GnomePointerBackend(const GnomePointerBackend&) = delete;
    GnomePointerBackend& operator=(const GnomePointerBackend&) = delete;

    // Whether the mouse schema is installed.
    static bool Available();

    std::string Name() const override { return "GNOME"; }
    PointerSettingResult SetAcceleration(int level) override;
    PointerSettingResult SetSpeed(int speed) override;
    PointerSettingResult SetWheelLines(int lines) override;
    PointerSettingResult SetDoubleClickTime(int milliseconds) override;

private:
    GSettingsBackend* backend_ = nullptr;
};

} // namespace zrv
