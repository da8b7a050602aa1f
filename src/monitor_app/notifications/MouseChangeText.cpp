#include "monitor_app/notifications/MouseChangeText.h"

#include "device/ProfileEncoder.h"
#include "i18n/qt/QtTranslate.h"

namespace zrv {

namespace {

// X and Y alike show one number; "800 x 1600" when the level has a separate Y.
QString DpiOfLevel(const TCPISTATE& level) {
    if (level.X == level.Y)
        return QString::number(level.X);
    return QStringLiteral("%1 x %2").arg(level.X).arg(level.Y);
}

// The lighting page's names of the modes.
QString LightModeName(uint8_t mode) {
    switch (mode) {
    case LightModeOff:
        return translateQ("MODE OFF");
    case LightModeStandard:
        return translateQ("MODE 1 (STANDARD)");
    case LightModeUpDown:
        return translateQ("MODE 2  (UP/DOWN)");
    case LightModeLeftRight:
        return translateQ("MODE 3 (LEFT/RIGHT)");
    case LightModeCycle:
        return translateQ("MODE 4 (CYCLE)");
    case LightModeBreathing:
        return translateQ("MODE 5 (BREATHING)");
    default:
        return QString::number(mode);
    }
}

} // namespace

QString ProfileDpiText(int profileIndex, const TMouseProfileInfo& profile, int level) {
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    if (level < 0 || level >= CpiStateSlots)
        level = config.CurrentCPIIndex;
    if (level < 0 || level >= CpiStateSlots)
        level = 0; // a damaged record still names some level rather than none
    return translateQ("Profile %1 - DPI %2")
        .arg(profileIndex + 1)
        .arg(DpiOfLevel(config.CPIState[level]));
}

QString ReportRateText(uint8_t code) {
    return translateQ("Report rate %1 Hz").arg(ReportRateOfCode(code));
}

QString LightModeText(uint8_t mode) {
    return translateQ("Light mode: %1").arg(LightModeName(mode));
}

QString MicrophoneText(bool muted) {
    return muted ? translateQ("Microphone muted") : translateQ("Microphone on");
}

} // namespace zrv
