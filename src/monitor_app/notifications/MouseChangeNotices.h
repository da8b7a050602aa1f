// The monitor's on-screen notices of what the mouse changed itself: the profile, the DPI
// level, the report rate, the light mode and the microphone mute of a mouse button. They can
// be turned off (stored with the program-wide settings); the notifier is made, and the
// session bus reached, only when the first notice is shown.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

namespace zrv {

class DesktopNotifier;
class DesktopSettings;
class TDM;

class MouseChangeNotices : public QObject {
    Q_OBJECT
public:
    MouseChangeNotices(TDM& dm, DesktopSettings& settings, QObject* parent = nullptr);
    ~MouseChangeNotices() override;

    bool Enabled() const { return enabled_; }
    // Stores the choice; false when the store did not take it (the choice holds for this run).
    bool SetEnabled(bool on);

    // The profile the mouse now uses (0..4), as the mouse or the configuration program said.
    void SetMouseProfile(int profileIndex) { mouseProfile_ = profileIndex; }

    void ProfileChanged(int profileIndex);
    void DpiLevelChanged(int level);
    void ReportRateChanged(uint8_t code);
    void LightModeChanged(uint8_t mode);
    void MicrophoneChanged(bool muted);

    // Null until the first notice.
    DesktopNotifier* Notifier() const { return notifier_; }

private:
    void Show(const QString& text);
    void ShowProfile(int profileIndex, int level);

    TDM& dm_;
    DesktopSettings& settings_;
    bool enabled_;
    int mouseProfile_;
    DesktopNotifier* notifier_ = nullptr;
};

} // namespace zrv
