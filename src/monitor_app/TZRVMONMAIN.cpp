/*
 * Connects the mouse, the tray, the stored profiles and the configuration program. Input reports
 * are decoded at once, but what they cause runs later from this window's event queue, so key
 * events, profile changes and status forwards are carried out in the order they came. Bus messages
 * enter through HandleMessage and make the monitor read the store again. The constructor sets up
 * everything except the device link and the application rules, which wait for
 * StartDeviceListening. mouseProfile_ is updated on every path that changes the profile, and
 * requests from the active window are compared with it.
 */
#include "monitor_app/TZRVMONMAIN.h"

#include "app/DesktopSettings.h"
#include "common/DebugLog.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "device/TuiHIDData.h"
#include "device/TuiHIDEvent.h"
#include "i18n/qt/QtTranslate.h"
#include "i18n/qt/TuiLanguage.h"
#include "monitor_app/DeviceEventDispatch.h"
#include "monitor_app/InputReportHandling.h"
#include "monitor_app/MemoryTrim.h"
#include "monitor_app/MonitorDeviceLink.h"
#include "monitor_app/MonitorTray.h"
#include "monitor_app/app_profiles/ApplicationProfiles.h"
#include "monitor_app/notifications/MouseChangeNotices.h"
#include "platform/MessageBus.h"
#include "profiles/TDM.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <cstddef>
#include <cstdint>

// The monitor's built-in languages ("CH" and "US"), generated from the shipped translations.
extern const std::uint8_t MonitorLanguageResource[];
// The array is declared without a bound, so its length has to come from this second symbol to form
// the span below.
extern const std::size_t MonitorLanguageResource_size;

namespace zrv {

TZRVMONMAIN::TZRVMONMAIN(TDM& dm, MessageBus& bus, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), FDM(dm), bus_(bus) {
    setObjectName("TZRVMONMAIN");
    setFixedSize(504, 400);
    BuildAboutPage();

    uiLanguage1 = new TuiLanguage(
        this, std::span<const uint8_t>(MonitorLanguageResource, MonitorLanguageResource_size));
    tray_ = new MonitorTray(this);
    // Created before the notices and the application profiles, which both keep using it.
    settings_ = std::make_unique<DesktopSettings>(FDM.Registry(),
                                                  FDM.FOptionsFromConfigFile.ProfileRegFolder);
    notices_ = new MouseChangeNotices(FDM, *settings_, this);
    tray_->SetShowChanges(notices_->Enabled());
    connect(tray_, &MonitorTray::showChangesToggled, this,
            [this](bool on) { notices_->SetEnabled(on); });
    // Until the mouse or a message says otherwise, the stored profile counts as the one in use.
    mouseProfile_ = FDM.FProfileIndex;
    appProfiles_ = new ApplicationProfiles(
        *settings_, [this](int profile) { SwitchProfileForApplication(profile); }, this);
    appProfiles_->OnAvailabilityChanged = [this](bool unavailable) {
        tray_->SetApplicationSwitchingUnavailable(unavailable);
    };
    connect(tray_, &MonitorTray::configRequested, this, &TZRVMONMAIN::ShowConfigProgram);
    connect(tray_, &MonitorTray::aboutRequested, this, &TZRVMONMAIN::ShowAbout);
    connect(tray_, &MonitorTray::exitRequested, this, &TZRVMONMAIN::ExitMonitor);
    ApplyLanguageAndTexts();
}

// The device link goes first, so no report or access check can reach objects that are already
// gone. The two deletes are explicit because Qt removes child objects only in the base class
// destructor, which runs after the member settings_ has been destroyed.
TZRVMONMAIN::~TZRVMONMAIN() {
    deviceLink_.reset();
    delete appProfiles_; // both refer to the settings
    appProfiles_ = nullptr;
    delete notices_;
    notices_ = nullptr;
}

void TZRVMONMAIN::StartDeviceListening() {
    deviceLink_ = std::make_unique<MonitorDeviceLink>(
        std::make_unique<TuiHIDData>(), std::make_unique<TuiHIDEvent>(),
        [this](uint8_t reportId, const uint8_t* data, uint16_t size) {
            HandleInputReport(reportId, data, size);
        });
    // Setting this after construction is early enough: the check runs from a timer, which cannot
    // fire before control returns to the event loop.
    deviceLink_->OnAccessChecked = [this](bool denied) { tray_->SetAccessDenied(denied); };
    // Loading the rules here rather than in the constructor means no window change can ask for a
    // profile before the device link exists.
    appProfiles_->ReloadRules();
}

void TZRVMONMAIN::HandleInputReport(uint8_t reportId, const uint8_t* data, uint16_t size) {
    const MonitorReportAction action = InterpretInputReport(reportId, data, size);
    switch (action.kind) {
    case MonitorReportAction::DeviceEvent:
        PostDeviceEvent(action.eventCode);
        break;
    case MonitorReportAction::ForwardToConfig:
        // The lambda holds a copy of the action, not the data pointer, since it runs after this
        // call has returned. Forwarding directly would let a status change overtake a device event
        // that is still queued.
        QMetaObject::invokeMethod(
            this,
            [this, action] {
                ForwardToConfigProgram(action.message, action.value);
                NoticeStatusChange(action.message, action.value);
            },
            Qt::QueuedConnection);
        break;
    case MonitorReportAction::None:
        break;
    }
}

void TZRVMONMAIN::ForwardToConfigProgram(uint32_t message, int value) {
    bus_.post(ConfigWindowClass, message, value, 0);
}

// The value is the raw status byte widened to int, so casting it back to uint8_t loses nothing.
void TZRVMONMAIN::NoticeStatusChange(uint32_t message, int value) {
    switch (message) {
    case MSG_CFG_DPI_INDEX:
        notices_->DpiLevelChanged(value);
        break;
    case MSG_CFG_REPORT_RATE:
        notices_->ReportRateChanged(static_cast<uint8_t>(value));
        break;
    case MSG_CFG_LIGHT_MODE:
        notices_->LightModeChanged(static_cast<uint8_t>(value));
        break;
    default:
        break;
    }
}

// The profile index of a reload travels in lParam, not wParam. The result is 0 for handled and
// unknown messages alike.
int64_t TZRVMONMAIN::HandleMessage(uint32_t message, int64_t wParam, int64_t lParam) {
    switch (message) {
    case MSG_MON_RELOAD_PROFILES:
        ReloadProfiles(lParam);
        break;
    case MSG_MON_RELOAD_LANGUAGE:
        ReloadLanguage();
        break;
    case MSG_MON_RELOAD_RULES:
        appProfiles_->ReloadRules();
        break;
    default:
        DebugLog("monitor: message %u (%lld, %lld) is not for the monitor", message,
                 static_cast<long long>(wParam), static_cast<long long>(lParam));
        break;
    }
    return 0;
}

// A queued call bound to this object is dropped by Qt if the window is destroyed first. Queuing
// applies even when the caller is already on the main thread.
void TZRVMONMAIN::PostDeviceEvent(int code) {
    QMetaObject::invokeMethod(
        this, [this, code] { HandleDeviceEvent(code); }, Qt::QueuedConnection);
}

// The new state comes from the microphone's worker thread; the notice is shown on the main
// thread.
void TZRVMONMAIN::MicrophoneMute() {
    microphone_.ToggleMute([this](bool muted) {
        QMetaObject::invokeMethod(
            this, [this, muted] { notices_->MicrophoneChanged(muted); }, Qt::QueuedConnection);
    });
}

// What a code does depends on the current profile's record at the time it is handled, not when it
// was queued, so a reload that runs in between takes effect.
void TZRVMONMAIN::HandleDeviceEvent(int code) {
    const MonitorAction action = DispatchDeviceEvent(code, FDM.FCurrentProfileInfo);
    switch (action.kind) {
    case MonitorAction::MicrophoneMute:
        MicrophoneMute();
        break;
    case MonitorAction::SelectProfile:
        FDM.SaveActiveProfileId(action.profileIndex);
        // Keeps SwitchProfileForApplication from repeating the switch when the next active window
        // asks for this same profile.
        mouseProfile_ = action.profileIndex;
        bus_.send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, action.profileIndex, 0);
        notices_->ProfileChanged(action.profileIndex);
        break;
    case MonitorAction::None:
        DebugLog("monitor: device event %d has no action", code);
        break;
    }
}

// The configuration program has saved before it sends this. The reload takes the current
// profile from the group record, which that program does not change; the profile it has
// just made current is the one the message carries, so that one is used.
void TZRVMONMAIN::ReloadProfiles(int64_t profileIndex) {
    FDM.LoadProfileGroupSettingInfoFromRegistry();
    FDM.LoadAllProfileInfoFromRegistry();
    FDM.LoadCurrentProfileInfoFromRegistry();
    // The cast keeps only the low 32 bits, so 4294967296 would pass as profile 0; the comparison
    // with INT32_MAX turns it away.
    if (!TDM::IsProfileIndexInRange(static_cast<int>(profileIndex)) || profileIndex > INT32_MAX) {
        DebugLog("monitor: reload names profile %lld, kept the stored one",
                 static_cast<long long>(profileIndex));
        return;
    }
    const int index = static_cast<int>(profileIndex);
    FDM.LoadProfileInfoFromRegistry(index);
    FDM.SwitchToProfile(index);
    FDM.SaveActiveProfileId(index);
    mouseProfile_ = index;
    notices_->SetMouseProfile(index);
    ReleaseUnusedMemory(FDM);
}

void TZRVMONMAIN::ReloadLanguage() {
    // CurrentLanguage belongs to this record, so it must be read again before the texts are
    // applied.
    FDM.LoadAllProfileInfoFromRegistry();
    ApplyLanguageAndTexts();
    ReleaseUnusedMemory(FDM);
}

void TZRVMONMAIN::ApplyLanguageAndTexts() {
    const int wanted = FDM.FAllProfileSettingInfo.CurrentLanguage;
    // SetLang is called only for a real change. An index that yields an empty short id leaves the
    // current language in place, and the texts are applied in either case.
    if (uiLanguage1->GetLanguageIndexByShortID(uiLanguage1->Lang()) != wanted) {
        const QString shortId = uiLanguage1->GetLanguageShortIDByIndex(wanted);
        if (!shortId.isEmpty())
            uiLanguage1->SetLang(shortId);
    }
    tray_->ApplyTexts();
    QApplication::setApplicationDisplayName(translateQ("GAMING MOUSE MONITOR"));
}

void TZRVMONMAIN::ShowConfigProgram() {
    if (bus_.isRunning(ConfigWindowClass)) {
        bus_.post(ConfigWindowClass, MSG_CFG_SHOW_WINDOW, 0, 0);
        return;
    }
    // The data folder is its working folder.
    const QString program = QString::fromStdString(SiblingProgram("zrvcfg").string());
    const QString folder = QString::fromStdString(ProgramFolder().string());
    // Started detached, the configuration program keeps running when the monitor ends.
    if (!QProcess::startDetached(program, {}, folder))
        DebugLog("monitor: cannot start %s", program.toLocal8Bit().constData());
}

void TZRVMONMAIN::ExitMonitor() {
    bus_.post(ConfigWindowClass, MSG_CFG_TERMINATE, 0, 0);
    QApplication::quit();
}

void TZRVMONMAIN::BuildAboutPage() {
    auto* layout = new QVBoxLayout(this);
    for (const char* text :
         {"Hardware & Software Information:", "Hardware Core:1.00.00", "Software Core:1.00.00"})
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));
    layout->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("BtnAboutOK");
    // OK only hides the page, so the same widgets serve the next ShowAbout.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void TZRVMONMAIN::ShowAbout() {
    // Subtracting the window's own centre gives its top left corner: on a 1920x1080 screen at the
    // origin, (959, 539) minus (251, 199) is (708, 340).
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // Lets the pending show events run before the window is raised and activated. Queued device
    // events may run here too, and the pause then holds up the main thread for 50 ms.
    QApplication::processEvents();
    QThread::msleep(50);
    raise();
    activateWindow();
}

} // namespace zrv
