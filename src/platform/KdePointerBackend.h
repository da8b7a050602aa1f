// KDE Plasma's pointer settings in its configuration files: kcminputrc [Mouse] for the
// libinput acceleration profile and speed, kdeglobals [KDE] for the wheel lines and the
// double-click time. Plasma reads them when its input settings are (re)loaded.
#pragma once

#include "platform/PointerBackend.h"

#include <filesystem>

namespace zrv {

class KdePointerBackend : public PointerBackend {
public:
    // `configFolder` empty: $XDG_CONFIG_HOME or ~/.config.
    explicit KdePointerBackend(std::filesystem::path configFolder = {});

    std::string Name() const override { return "KDE"; }
    PointerSettingResult SetAcceleration(int level) override;
    PointerSettingResult SetSpeed(int speed) override;
    PointerSettingResult SetWheelLines(int lines) override;
    PointerSettingResult SetDoubleClickTime(int milliseconds) override;

private:
    PointerSettingResult Set(const char* file, const char* group, const char* key,
                             const std::string& value);

    std::filesystem::path folder_;
};

} // namespace zrv
