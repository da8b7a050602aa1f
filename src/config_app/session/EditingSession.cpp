#include "config_app/session/EditingSession.h"

#include "device/ProfileEncoder.h"
#include "profiles/ProfileFiles.h"
#include "profiles/TDM.h"

namespace zrv {

EditingSession::EditingSession(TDM& dm) : dm_(dm) {
    TakeCopiesFromProfile();
}

const TMouseProfileInfo& EditingSession::Profile() const {
    return dm_.FCurrentProfileInfo;
}

int EditingSession::ProfileIndex() const {
    return dm_.FProfileIndex;
}

void EditingSession::Edit(const std::function<void(TMouseProfileInfo&)>& change, EditMarks marks) {
    change(dm_.FCurrentProfileInfo);
    dm_.SaveBackToCurrentProfileInfo();
    settingsChanged_ = settingsChanged_ || marks.settingsChanged;
    reportRateChanged_ = reportRateChanged_ || marks.reportRateChanged;
}

std::optional<ProfilePart> EditingSession::TakeDpiIndexFromMouse(int64_t index) {
    if (index < 0 || index >= CpiStateSlots)
        return std::nullopt;
    // Choosing the level on the page does not count as a change either.
    Edit(
        [index](TMouseProfileInfo& profile) {
            profile.ConfigInfo.CurrentCPIIndex = static_cast<int32_t>(index);
        },
        EditMarks{.settingsChanged = false});
    return ProfilePart::Dpi;
}

std::optional<ProfilePart> EditingSession::TakeReportRateFromMouse(int64_t code) {
    // A value beyond a byte is no code the mouse sends: it counts as "anything else".
    const auto byte = code >= 0 && code <= 0xFF ? static_cast<uint8_t>(code) : uint8_t{0};
    const auto rate = static_cast<uint16_t>(ReportRateOfCode(byte));
    // The same as checking the polling radio of that rate on the page.
    Edit([rate](TMouseProfileInfo& profile) { profile.ConfigInfo.ReportRate = rate; },
         EditMarks{.settingsChanged = true, .reportRateChanged = true});
    return ProfilePart::ReportRate;
}

std::optional<ProfilePart> EditingSession::TakeLightModeFromMouse(int64_t mode) {
    if (mode < 0 || mode > 0xFF)
        return std::nullopt;
    const auto value = static_cast<uint8_t>(mode);
    Edit([value](TMouseProfileInfo& profile) { profile.ConfigInfo.LEDConfig.LIGHT_MODE = value; },
         EditMarks{.settingsChanged = false});
    ledShadow_.LIGHT_MODE = value;
    return ProfilePart::Lighting;
}

bool EditingSession::SwitchToProfile(int index) {
    if (!dm_.SwitchToProfile(index))
        return false;
    dm_.SaveBackAllProfileSettingInfo();
    TakeCopiesFromProfile();
    return true;
}

void EditingSession::RestoreCurrentProfile() {
    dm_.RestoreCurrentProfileInfoToDefault();
    settingsChanged_ = true;
}

void EditingSession::RestoreAllProfiles() {
    dm_.RestoreAllProfileInfoToDefault();
}

int EditingSession::ImportProfile(const std::string& path) {
    return ImportProfileFile(dm_, path);
}

void EditingSession::SetLanguage(int languageIndex) {
    dm_.FAllProfileSettingInfo.CurrentLanguage = static_cast<uint8_t>(languageIndex);
    dm_.SaveBackAllProfileSettingInfo();
    settingsChanged_ = true;
}

void EditingSession::SaveAll() {
    dm_.SaveBackAllProfileSettingInfo();
    dm_.SaveCurrentProfileInfoToRegistry();
    dm_.SaveBackAllProfileInfo();
    dm_.SaveBackAllProfileInfoToFile();
}

void EditingSession::TakeCopiesFromProfile() {
    const TMOUSECONFIGINFO& config = dm_.FCurrentProfileInfo.ConfigInfo;
    pointerSettings_.PointerSpeed = config.PointerSpeed;
    pointerSettings_.WheelScrollLines = config.VWheelSpeed;
    // A stored level without an entry in the acceleration table never reaches the desktop:
    // the copy keeps the level it had.
    if (IsAccelerationLevel(config.PointerAcceleration))
        pointerSettings_.AccelerationLevel = config.PointerAcceleration;
    ledShadow_ = config.LEDConfig;
}

} // namespace zrv
