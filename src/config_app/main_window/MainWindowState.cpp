#include "config_app/main_window/MainWindowState.h"

namespace zrv {

void RefreshShadowsFromProfile(const TMouseProfileInfo& profile) {
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    PointerSettingsBlock.PointerSpeed = config.PointerSpeed;
    PointerSettingsBlock.WheelScrollLines = config.VWheelSpeed;
    PointerSettingsBlock.AccelerationLevel = config.PointerAcceleration;
    LedShadow = config.LEDConfig;
}

} // namespace zrv
