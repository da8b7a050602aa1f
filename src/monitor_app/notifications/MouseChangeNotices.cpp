/*
 * Turns each change it is told of into a line of text and hands it to one notifier, which is
 * reused for later notices. Profile and DPI changes share the remembered profile index, because a
 * DPI change brings only a level and the profile has to be known already.
 */
#include "monitor_app/notifications/MouseChangeNotices.h"

#include "app/DesktopSettings.h"
#include "monitor_app/notifications/DesktopNotifier.h"
#include "monitor_app/notifications/MouseChangeText.h"
#include "profiles/TDM.h"

namespace zrv {

MouseChangeNotices::MouseChangeNotices(TDM& dm, DesktopSettings& settings, QObject* parent)
    : QObject(parent), dm_(dm), settings_(settings), enabled_(settings.ShowChanges()),
      mouseProfile_(dm.FProfileIndex) {}

MouseChangeNotices::~MouseChangeNotices() = default;

bool MouseChangeNotices::SetEnabled(bool on) {
    enabled_ = on;
    return settings_.SetShowChanges(on);
}

void MouseChangeNotices::ProfileChanged(int profileIndex) {
    // Kept even while notices are off, so a DPI notice after turning them on names the right
    // profile.
    mouseProfile_ = profileIndex;
    ShowProfile(profileIndex, -1); // the level the profile uses
}

void MouseChangeNotices::DpiLevelChanged(int level) {
    ShowProfile(mouseProfile_, level);
}

void MouseChangeNotices::ReportRateChanged(uint8_t code) {
    Show(ReportRateText(code));
}

void MouseChangeNotices::LightModeChanged(uint8_t mode) {
    Show(LightModeText(mode));
}

void MouseChangeNotices::MicrophoneChanged(bool muted) {
    Show(MicrophoneText(muted));
}

// The stored profile, which is what the mouse holds after an Apply.
void MouseChangeNotices::ShowProfile(int profileIndex, int level) {
    // Show() checks the switch too; checking here first saves reading a large record for nothing.
    if (!enabled_ || !TDM::IsProfileIndexInRange(profileIndex))
        return;
    auto profile = std::make_unique<TMouseProfileInfo>(); // 140 KB: not on the stack
    dm_.ReadProfileInfo(*profile, profileIndex);
    Show(ProfileDpiText(profileIndex, *profile, level));
}

void MouseChangeNotices::Show(const QString& text) {
    if (!enabled_)
        return;
    // Made as a child of this object, which therefore deletes it.
    if (notifier_ == nullptr)
        notifier_ = new DesktopNotifier(this);
    notifier_->Show(text);
}

} // namespace zrv
