// The monitor's main window: never shown in normal use. It owns the tray icon, the language
// component and the microphone, takes the messages of the configuration program and runs
// the device events of its own queue.
#pragma once

#include "platform/Microphone.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace zrv {

class ApplicationProfiles;
class DesktopSettings;
class MessageBus;
class MonitorDeviceLink;
class MouseChangeNotices;
class MonitorTray;
class TDM;
class TuiLanguage;

class TZRVMONMAIN : public QWidget {
    Q_OBJECT
public:
    TZRVMONMAIN(TDM& dm, MessageBus& bus, QWidget* parent = nullptr);
    ~TZRVMONMAIN() override;

    // The handler of the message bus: messages from the configuration program.
    int64_t HandleMessage(uint32_t message, int64_t wParam, int64_t lParam);

    // Queues MSG_MON_DEVICE_EVENT for this window, so device events are handled in order
    // with everything else the window receives.
    void PostDeviceEvent(int code);

    // Starts listening to the mouse: reading starts after the first arrival event (the
    // start-up one comes 1.5 s after this) and restarts after each later one.
    void StartDeviceListening();

    // One input report of the mouse (main thread): key and profile events go to the own
    // queue, status changes are forwarded to the configuration program through the same
    // queue, so they all keep their order.
    void HandleInputReport(uint8_t reportId, const uint8_t* data, uint16_t size);

    // Toggles the mute of the default recording device; returns at once.
    void MicrophoneMute();

    MonitorTray& Tray() const { return *tray_; }
    MouseChangeNotices& Notices() const { return *notices_; }
    ApplicationProfiles& AppProfiles() const { return *appProfiles_; }

    // A newly focused window asks for profile p: the same way as a switch on the mouse
    // (stored current profile, zrvcfg told when it runs, which then writes the mouse and
    // holds the switch back while its Apply runs), or, without zrvcfg, the monitor writes
    // the active profile and the notify command itself. Nothing when p is already in use.
    void SwitchProfileForApplication(int profileIndex);
    TuiLanguage& Language() const { return *uiLanguage1; }

private:
    void ApplyLanguageAndTexts();
    void ReloadProfiles(int64_t profileIndex);
    void ReloadLanguage();
    void HandleDeviceEvent(int code);
    void ForwardToConfigProgram(uint32_t message, int value);
    void NoticeStatusChange(uint32_t message, int value);
    void ShowConfigProgram();
    void ExitMonitor();
    void ShowAbout();
    void BuildAboutPage();

    TDM& FDM;
    MessageBus& bus_;
    Microphone microphone_;
    TuiLanguage* uiLanguage1 = nullptr;
    MonitorTray* tray_ = nullptr;
    std::unique_ptr<DesktopSettings> settings_;
    MouseChangeNotices* notices_ = nullptr;
    ApplicationProfiles* appProfiles_ = nullptr;
    int mouseProfile_ = 0; // the profile the mouse uses, as far as the monitor knows
    std::unique_ptr<MonitorDeviceLink> deviceLink_; // reading stops with the window
};

} // namespace zrv
