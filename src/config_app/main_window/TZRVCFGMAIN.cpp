// Creation, start-up order, showing and the window events of the main window.
#include "config_app/main_window/TZRVCFGMAIN.h"

#include "app/ApplySequence.h"
#include "common/ConfigFile.h"
#include "common/DebugLog.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "common/TextFields.h"
#include "config_app/main_window/CaptureDialogs.h"
#include "config_app/main_window/MenuFont.h"
#include "config_app/main_window/ProgressDisplay.h"
#include "config_app/pages/ConfigPage.h"
#include "config_app/pages/buttons/ButtonsPage.h"
#include "config_app/pages/info/InfoPage.h"
#include "config_app/session/EditingSession.h"
#include "config_app/skin/ImageDataBase.h"
#include "config_app/startup/StartupLoader.h"
#include "config_app/widgets/AssignmentMenu.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/WindowDrag.h"
#include "device/DeviceProtocol.h"
#include "device/EncoderError.h"
#include "device/ProfileEncoder.h"
#include "device/QtMainThreadDispatcher.h"
#include "device/TuiHIDData.h"
#include "device/TuiHIDEvent.h"
#include "device/TuiSTDCommand.h"
#include "i18n/qt/LanguageNames.h"
#include "i18n/qt/TuiLanguage.h"
#include "macros/TuiMacroSetClass.h"
#include "platform/MessageBus.h"
#include "platform/PointerSettings.h"
#include "platform/PointerSettingsQt.h"
#include "profiles/TDM.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

extern const std::uint8_t ConfigLanguageResource[];
extern const std::size_t ConfigLanguageResource_size;

namespace zrv {

namespace {

// The command registry's commands in their order. All but "SetProfileBtn" (the window's own)
// refresh one part of the profile on the page that shows it.
struct RegistryCommand {
    const char* name;
    std::optional<ProfilePart> part;
};
constexpr RegistryCommand RegistryCommands[] = {
    {"SetButton", ProfilePart::Buttons},     {"SetCPI", ProfilePart::Dpi},
    {"SetMouseParam", ProfilePart::Pointer}, {"SetProfileBtn", std::nullopt},
    {"SetReport", ProfilePart::ReportRate},  {"SetLED", ProfilePart::Lighting},
};

} // namespace

std::span<const uint8_t> ConfigBuiltInLanguages() {
    return {ConfigLanguageResource, ConfigLanguageResource_size};
}

MainWindowSetup DefaultMainWindowSetup() {
    MainWindowSetup setup;
    setup.programFolder = QString::fromStdString(ProgramFolder().string());
    setup.configFile = ConfigFilePath();
    setup.services = DesktopServices();
    const char* transport = std::getenv("ZRV_HID_TRANSPORT");
    setup.virtualMouse = transport != nullptr && std::strcmp(transport, "virtual") == 0;
    setup.pointerSettings = PointerSettings::ForRunningDesktop();
    setup.pointerWorker = std::make_shared<PointerSettingsWorker>(setup.pointerSettings);
    return setup;
}

TZRVCFGMAIN::TZRVCFGMAIN(TDM& dm, MessageBus& bus, MainWindowSetup setup, QWidget* parent)
    : QWidget(parent), dm_(dm), bus_(bus), setup_(std::move(setup)),
      session_(std::make_unique<EditingSession>(dm)) {
    CreateControls();
    new WindowDrag(*this); // a borderless window still moves: drag it by its background

    uiHIDData1 =
        std::make_unique<TuiHIDData>(ReadIdList(setup_.configFile, IncludeHIDDeviceListSection));
    uiHIDData1->SetMainThreadDispatcher(QtMainThreadDispatcher());
    uiHIDEvent1 = std::make_unique<TuiHIDEvent>();
    uiHIDEvent1->OnDeviceArrival = [this](TuiHIDEvent*) { BtnApply->setEnabled(true); };
    uiSTDCommand1 = std::make_unique<TuiSTDCommand>(setup_.configFile);

    uiLanguage1 = setup_.startup != nullptr ? new TuiLanguage(this, setup_.startup->TakeLanguages())
                                            : new TuiLanguage(this, ConfigBuiltInLanguages());
    uiLanguage1->setObjectName(QStringLiteral("uiLanguage1"));
    connect(
        uiLanguage1, &TuiLanguage::OnLanguageChanged, this,
        [this](QObject*, const QString& shortId, const QString&) { OnLanguageChanged(shortId); });

    UIMENUEX1 = new TuiMenuEx(QStringLiteral("UIMENUEX1"), this);
    FillAssignmentMenu(*UIMENUEX1);

    progress_ = new ProgressDisplay(*ProgressBarTime, this);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, [this] {
        if (!ProgressBarTime->isVisible()) {
            Timer2->stop();
            CloseWithoutPrompt();
        }
    });

    ApplyHooks hooks;
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    hooks.sendToMonitor = [this](uint32_t message, int64_t wParam, int64_t lParam) {
        SendToMonitor(message, wParam, lParam);
    };
    hooks.onSaved = [this] { session_->ClearSettingsChanged(); };
    hooks.onDeviceWritesStarted = [this](int intervalMs) { progress_->Start(intervalMs); };
    if (setup_.startup != nullptr) {
        FMacroSetClass = setup_.startup->TakeMacroSet(); // opened on the user's database
    } else {
        FMacroSetClass = std::make_unique<TuiMacroSetClass>();
        FMacroSetClass->OpenDefaultMacroSet(dm_.GetPersonalDocumentMacroDatabasePath());
    }
    apply_ = std::make_unique<ApplySequence>(*uiHIDData1, dm_, *FMacroSetClass,
                                             setup_.pointerWorker.get(), std::move(hooks));

    FillPageServices();
    RegisterCommands();
    ConnectControls();
    InitMainWindow();
    setup_.startup = nullptr; // it served the start; the program may end it
}

void TZRVCFGMAIN::FillPageServices() {
    PageServices& s = pageServices_;
    s.writeDpiNow = [this](const TMouseProfileInfo& profile) {
        try {
            apply_->WriteDpiNow(EncodeDpiTable(profile), dm_.FProfileIndex);
        } catch (const EncoderError& error) {
            DebugLog("DPI table not written: %s", error.what());
        }
    };
    s.writeLedNow = [this](const TLEDCONFIG& led) { apply_->WriteLedNow(led, dm_.FProfileIndex); };
    s.sendLedPreview = [this](const TLEDCONFIG& inverted) {
        SendLedPreview(*uiHIDData1, inverted);
    };
    s.sendSensorLift = [this](uint8_t value) { SendSensorLift(*uiHIDData1, value); };
    s.setDoubleClickTime = [this](int milliseconds) {
        // The desktop's settings are found by opening a connection of their own to the X
        // server (or loading GIO): the window does not wait for that before it shows.
        if (!desktopPointerReady_) {
            SetDoubleClickTimeHere(milliseconds, nullptr);
            desktopDoubleClickTime_ = milliseconds;
            return;
        }
        SetDoubleClickTimeHere(milliseconds, setup_.pointerSettings.get());
    };
    s.dialogs = CaptureDialogsFor(this);
    s.macroSet = FMacroSetClass.get();
    s.assignmentMenu = UIMENUEX1;
    s.currentMacro = &FCurrentMacro;
    s.selectedButton = &FSelectedButtonIndex;
    buttonsPage_->ConnectMenu();
}

TZRVCFGMAIN::~TZRVCFGMAIN() = default;

void TZRVCFGMAIN::RegisterCommands() {
    TuiCommands& commands = uiCommandSetting1.Commands();
    // Every handler reads the current profile; the buffer only says which record the caller
    // refreshed from.
    for (const RegistryCommand& command : RegistryCommands) {
        if (!command.part) {
            commands.Add(command.name, [this](TuiGetSet, void*, uint32_t) {
                PressProfileButton(dm_.FProfileIndex);
            });
            continue;
        }
        // A page built later reads the profile when it is built.
        const ProfilePart part = *command.part;
        commands.Add(command.name, [this, part](TuiGetSet, void*, uint32_t) { RefreshPart(part); });
    }
}

ConfigPage* TZRVCFGMAIN::PageShowing(ProfilePart part) {
    BuildRemainingPages();
    return BuiltPageShowing(part);
}

ConfigPage* TZRVCFGMAIN::BuiltPageShowing(ProfilePart part) const {
    for (ConfigPage* page : Pages) {
        if (page == nullptr)
            continue;
        const std::vector<ProfilePart> parts = page->Parts();
        if (std::find(parts.begin(), parts.end(), part) != parts.end())
            return page;
    }
    return nullptr;
}

void TZRVCFGMAIN::RefreshPart(ProfilePart part) {
    if (ConfigPage* page = BuiltPageShowing(part))
        page->RefreshFromProfile(part);
}

void TZRVCFGMAIN::ConnectControls() {
    for (TSkinPictureButton* tab : TabButtons) {
        // Tabs react on release, like the skinned originals; a click that ends elsewhere
        // does nothing.
        connect(tab, &QAbstractButton::clicked, this,
                [this, tab] { ShowTab(tab->property("tag").toInt()); });
    }
    for (TSkinPictureButton* button : BtnProfiles) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { SwitchProfile(button->property("tag").toInt()); });
    }
    connect(BtnApply, &QAbstractButton::clicked, this, [this] { Apply(); });
    connect(BtnOK, &QAbstractButton::clicked, this, &TZRVCFGMAIN::OkClick);
    connect(BtnCancel, &QAbstractButton::clicked, this, &TZRVCFGMAIN::CancelClick);
    connect(BtnClose, &QAbstractButton::clicked, this, &TZRVCFGMAIN::CancelClick);
    connect(BTNMIN, &QAbstractButton::clicked, this, [this] { showMinimized(); });
    connect(BtnHelp, &QAbstractButton::clicked, this, &TZRVCFGMAIN::OpenHelp);
    connect(BtnRestor, &QAbstractButton::clicked, this, &TZRVCFGMAIN::RestoreClick);
    connect(BtnRestoreall, &QAbstractButton::clicked, this, &TZRVCFGMAIN::RestoreAllClick);
    connect(BtnLoad, &QAbstractButton::clicked, this, [this] { LoadProfileFile(); });
    connect(BtnSave, &QAbstractButton::clicked, this, [this] { SaveProfileFile(); });
    connect(PopBoxLanguage, &QComboBox::activated, this, [this](int index) {
        if (!languageBoxDetached_)
            SelectLanguage(index);
    });
}

void TZRVCFGMAIN::InitMainWindow() {
    FCurrentMacro = 0;
    ShowTab(0);
    // The session took the lighting and pointer copies from the current profile.
    FillLanguageBox();
    ApplyLanguageAndImagePath();
    SelectLanguageEntry(dm_.FAllProfileSettingInfo.CurrentLanguage);
    const int slot = dm_.FProfileIndex;
    FProfilePath = QString::fromStdU16String(
        ReadFixedText(dm_.FProfileSettingGroup.ProfileSettingList[slot].FilePath));
    buttonsPage_->RebuildMacroMenu();
    RefreshPagesFromAllSettings();
    session_->ClearSettingsChanged();
    session_->ClearReportRateChanged();
    // The pictures were decoded meanwhile; kept when decoded for the folder chosen above.
    if (setup_.startup != nullptr)
        ImageDataBase().Adopt(setup_.startup->TakePictures());
    LoadSkin();
}

void TZRVCFGMAIN::FillLanguageBox() {
    // Only languages whose locale Qt knows are offered; the item keeps the index of the
    // language in the list, which is what the settings store.
    PopBoxLanguage->clear();
    const int count = static_cast<int>(uiLanguage1->Resource().LanguageCount());
    for (int index = 0; index < count; ++index) {
        const QString shortId = uiLanguage1->GetLanguageShortIDByIndex(index);
        const QString name = NativeLanguageName(shortId);
        if (!name.isEmpty())
            PopBoxLanguage->addItem(name, index);
    }
}

void TZRVCFGMAIN::SelectLanguageEntry(int languageIndex) {
    languageBoxDetached_ = true;
    PopBoxLanguage->setCurrentIndex(PopBoxLanguage->findData(languageIndex));
    languageBoxDetached_ = false;
}

// Every switch of the language, from the drop-down or at start, ends here.
void TZRVCFGMAIN::OnLanguageChanged(const QString& shortId) {
    const QString family = MenuFontFamilyForLanguage(shortId);
    if (!family.isEmpty())
        UIMENUEX1->SetItemFontFamily(family);
    // Chinese glyphs have no italic; a slanted copy smears them.
    const bool italic = LanguageTakesItalic(shortId);
    UIMENUEX1->Parameters().ItemFont.setItalic(italic);
    for (TSkinPictureButton* button : BtnProfiles) {
        QFont font = button->font();
        font.setItalic(italic);
        button->setFont(font);
    }
}

int TZRVCFGMAIN::CurrentTab() const {
    const auto shown =
        std::find(std::begin(Pages), std::end(Pages), TabControlMain->currentWidget());
    return shown == std::end(Pages) ? 0 : static_cast<int>(shown - std::begin(Pages));
}

void TZRVCFGMAIN::ShowTab(int n) {
    if (n < 0 || n >= PageCount)
        return;
    EnsurePage(n);
    SkinPage(n); // a page chosen before its pictures came after the first paint
    TabControlMain->setCurrentWidget(Pages[n]);
    for (TSkinPictureButton* tab : TabButtons)
        tab->setChecked(tab->property("tag").toInt() == n);
}

void TZRVCFGMAIN::PressProfileButton(int index) {
    for (TSkinPictureButton* button : BtnProfiles)
        button->setChecked(button->property("tag").toInt() == index);
}

void TZRVCFGMAIN::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TZRVCFGMAIN::FormShow() {
    session_->ClearReportRateChanged();
    // Starting a program takes a fork of this one: it waits until the window is on the
    // screen. A window shown again later starts it at once.
    monitorStartPending_ = true;
    if (firstPaintReported_)
        StartMonitorIfMissing();
    PlaceOnScreen();
    if (badgePlacementPending_ && windowHandle() != nullptr)
        windowHandle()->installEventFilter(this); // the badge is placed when it is exposed
}

void TZRVCFGMAIN::AfterFirstPaint() {
    BuildRemainingPages();
    StartMonitorIfMissing();
    SetWindowIcon(); // for the task bar only: the borderless window draws none
    SkinPendingPages();
    desktopPointerReady_ = true;
    if (desktopDoubleClickTime_ && setup_.pointerSettings)
        setup_.pointerSettings->SetDoubleClickTime(*desktopDoubleClickTime_);
    desktopDoubleClickTime_.reset();
}

void TZRVCFGMAIN::StartMonitorIfMissing() {
    if (!monitorStartPending_)
        return;
    monitorStartPending_ = false;
    // The monitor has no window to bring forward; a running one is left as it is.
    if (!bus_.isRunning(MonitorWindowClass) && setup_.services.startProgram) {
        const QString program = QString::fromStdString(SiblingProgram("zrvmon").string());
        if (!setup_.services.startProgram(program, setup_.programFolder))
            DebugLog("zrvcfg: could not start %s", program.toUtf8().constData());
    }
}

void TZRVCFGMAIN::PlaceOnScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(area.center());
    if (screens.size() > 1)
        frame.moveLeft(screens.constFirst()->geometry().left());
    move(frame.topLeft());
}

void TZRVCFGMAIN::paintEvent(QPaintEvent* event) {
    // A window painted before it was exposed (grabbed) places the badge here; it paints
    // before its controls, so the badge is in place when they are drawn.
    if (badgePlacementPending_)
        PlaceVirtualBadge();
    QWidget::paintEvent(event);
    if (!firstPaintReported_) {
        firstPaintReported_ = true;
        // Reported once the paint has finished, so a listener sees a drawn window.
        QTimer::singleShot(0, this, [this] {
            AfterFirstPaint();
            emit FirstPainted();
        });
    }
}

void TZRVCFGMAIN::keyPressEvent(QKeyEvent* event) {
    // The keyboard's close shortcut closes without the save prompt.
    if (event->matches(QKeySequence::Close) || event->matches(QKeySequence::Quit)) {
        CloseWithoutPrompt();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TZRVCFGMAIN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && badgePlacementPending_) {
        // Measuring the title here rather than while the window was built lets the window map
        // while the start-up thread still reads the fonts; its paint needs them anyway. Placed
        // before the exposed window paints, the badge's move is part of that first paint
        // instead of a second pass (which began about 3 ms after the first was flushed).
        PlaceVirtualBadge();
        windowHandle()->removeEventFilter(this);
        return false;
    }
    if (watched == PopBoxLanguage &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)) {
        // Typing or turning the wheel over the language box does nothing: a language is
        // chosen from its list only.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int64_t TZRVCFGMAIN::HandleMessage(uint32_t message, int64_t wParam, int64_t /*lParam*/) {
    switch (message) {
    case MSG_CFG_TERMINATE:
        Terminate();
        return 0;
    case MSG_CFG_RESERVED:
        return 0;
    case MSG_CFG_SELECT_PROFILE:
        if (!TDM::IsProfileIndexInRange(static_cast<int>(wParam)))
            return 0; // another program's value is checked before it becomes an index
        if (apply_->IsRunning()) {
            pendingProfileSwitch_ = static_cast<int>(wParam); // carried out when Apply ends
            return 1;
        }
        SwitchProfile(static_cast<int>(wParam));
        return 1;
    // What the mouse changed itself: each goes into the profile the same way (the session
    // says how) and is shown on its page.
    case MSG_CFG_DPI_INDEX:
        return ShowMouseChange(session_->TakeDpiIndexFromMouse(wParam));
    case MSG_CFG_REPORT_RATE:
        return ShowMouseChange(session_->TakeReportRateFromMouse(wParam));
    case MSG_CFG_LIGHT_MODE:
        return ShowMouseChange(session_->TakeLightModeFromMouse(wParam));
    case MSG_CFG_SHOW_WINDOW:
        showNormal();
        raise();
        activateWindow();
        return 1;
    default:
        return 0;
    }
}

int64_t TZRVCFGMAIN::ShowMouseChange(std::optional<ProfilePart> part) {
    if (!part)
        return 0;
    RefreshPart(*part);
    return 1;
}

} // namespace zrv
