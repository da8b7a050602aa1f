// Creation, start-up order, showing and the window events of the main window.
#include "config_app/main_window/TZRVCFGMAIN.h"

#include "app/ApplySequence.h"
#include "common/ConfigFile.h"
#include "common/DebugLog.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "common/TextFields.h"
#include "config_app/main_window/MainWindowState.h"
#include "config_app/main_window/ProgressDisplay.h"
#include "config_app/widgets/AssignmentMenu.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "device/QtMainThreadDispatcher.h"
#include "device/TuiHIDData.h"
#include "device/TuiHIDEvent.h"
#include "i18n/qt/LanguageNames.h"
#include "i18n/qt/TuiLanguage.h"
#include "macros/TuiMacroSetClass.h"
#include "platform/MessageBus.h"
#include "platform/PointerSettings.h"
#include "profiles/TDM.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <span>

extern const std::uint8_t ConfigLanguageResource[];
extern const std::size_t ConfigLanguageResource_size;

namespace zrv {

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
    : QWidget(parent), dm_(dm), bus_(bus), setup_(std::move(setup)) {
    CreateControls();

    uiHIDData1 =
        std::make_unique<TuiHIDData>(ReadIdList(setup_.configFile, IncludeHIDDeviceListSection));
    uiHIDData1->SetMainThreadDispatcher(QtMainThreadDispatcher());
    uiHIDEvent1 = std::make_unique<TuiHIDEvent>();
    uiHIDEvent1->OnDeviceArrival = [this](TuiHIDEvent*) { BtnApply->setEnabled(true); };

    uiLanguage1 = new TuiLanguage(
        this, std::span<const uint8_t>(ConfigLanguageResource, ConfigLanguageResource_size));
    uiLanguage1->setObjectName(QStringLiteral("uiLanguage1"));
    connect(
        uiLanguage1, &TuiLanguage::OnLanguageChanged, this,
        [this](QObject*, const QString& shortId, const QString&) { OnLanguageChanged(shortId); });

    UIMENUEX1 = new TuiMenuEx(QStringLiteral("UIMENUEX1"), this);
    FillAssignmentMenu(*UIMENUEX1);

    FProgress = new ProgressDisplay(*ProgressBarTime, this);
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
    hooks.onSaved = [] { SettingsChanged = 0; };
    hooks.onDeviceWritesStarted = [this](int intervalMs) { FProgress->Start(intervalMs); };
    FMacroSetClass = std::make_unique<TuiMacroSetClass>();
    FApply = std::make_unique<ApplySequence>(*uiHIDData1, dm_, *FMacroSetClass,
                                             setup_.pointerWorker.get(), std::move(hooks));

    RegisterCommands();
    ConnectControls();
    InitMainWindow();
}

TZRVCFGMAIN::~TZRVCFGMAIN() = default;

void TZRVCFGMAIN::RegisterCommands() {
    TuiCommands& commands = uiCommandSetting1.Commands();
    // Every handler reads the current profile of TDM; the buffer only says which record the
    // caller refreshed from.
    commands.Add("SetButton", [this](TuiGetSet, void*, uint32_t) { RefreshButtonCaptions(); });
    commands.Add("SetCPI", [this](TuiGetSet, void*, uint32_t) { RefreshDpiPage(); });
    commands.Add("SetMouseParam", [this](TuiGetSet, void*, uint32_t) { RefreshPointerPage(); });
    commands.Add("SetProfileBtn",
                 [this](TuiGetSet, void*, uint32_t) { PressProfileButton(dm_.FProfileIndex); });
    commands.Add("SetReport", [this](TuiGetSet, void*, uint32_t) { RefreshReportRate(); });
    commands.Add("SetLED", [this](TuiGetSet, void*, uint32_t) { RefreshLightingPage(); });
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
    connect(BSBTNOPENMANUAL, &QAbstractButton::clicked, this, &TZRVCFGMAIN::OpenHelp);
    connect(BSBTNOPENWEBSITE, &QAbstractButton::clicked, this, &TZRVCFGMAIN::OpenWebsite);
    lblwebsite->installEventFilter(this);
    connect(BtnRestor, &QAbstractButton::clicked, this, &TZRVCFGMAIN::RestoreClick);
    connect(BtnRestoreall, &QAbstractButton::clicked, this, &TZRVCFGMAIN::RestoreAllClick);
    connect(BtnLoad, &QAbstractButton::clicked, this, [this] { LoadProfileFile(); });
    connect(BtnSave, &QAbstractButton::clicked, this, [this] { SaveProfileFile(); });
    connect(PopBoxLanguage, &QComboBox::activated, this, [this](int index) {
        if (!FLanguageBoxDetached)
            SelectLanguage(index);
    });
}

void TZRVCFGMAIN::InitMainWindow() {
    FMacroSetClass->OpenDefaultMacroSet(dm_.GetPersonalDocumentMacroDatabasePath());
    FCurrentMacro = 0;
    ShowTab(0);
    RefreshShadowsFromProfile(dm_.FCurrentProfileInfo);
    FillLanguageBox();
    ApplyLanguageAndImagePath();
    SelectLanguageEntry(dm_.FAllProfileSettingInfo.CurrentLanguage);
    const int slot = dm_.FProfileIndex;
    FProfilePath = QString::fromStdU16String(
        ReadFixedText(dm_.FProfileSettingGroup.ProfileSettingList[slot].FilePath));
    RebuildMacroMenu();
    RefreshPagesFromAllSettings();
    SettingsChanged = 0;
    ReportRateChanged = 0;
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
    FLanguageBoxDetached = true;
    PopBoxLanguage->setCurrentIndex(PopBoxLanguage->findData(languageIndex));
    FLanguageBoxDetached = false;
}

void TZRVCFGMAIN::OnLanguageChanged(const QString& shortId) {
    if (shortId == QLatin1String("0804"))
        UIMENUEX1->SetItemFontFamily(QStringLiteral("黑体"));
    else if (shortId == QLatin1String("0409"))
        UIMENUEX1->SetItemFontFamily(QStringLiteral("Tahoma"));
}

int TZRVCFGMAIN::CurrentTab() const {
    return TabControlMain->currentIndex();
}

void TZRVCFGMAIN::ShowTab(int n) {
    if (n < 0 || n >= PageCount)
        return;
    TabControlMain->setCurrentIndex(n);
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
    ReportRateChanged = 0;
    // The monitor has no window to bring forward; a running one is left as it is.
    if (!bus_.isRunning(MonitorWindowClass) && setup_.services.startProgram) {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/zrvmon");
        if (!setup_.services.startProgram(program, setup_.programFolder))
            DebugLog("zrvcfg: could not start %s", program.toUtf8().constData());
    }
    PlaceOnScreen();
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
    QWidget::paintEvent(event);
    if (!FFirstPaintReported) {
        FFirstPaintReported = true;
        // Reported once the paint has finished, so a listener sees a drawn window.
        QTimer::singleShot(0, this, [this] { emit FirstPainted(); });
    }
}

// A borderless window still moves: a press on the background (anything that does not take
// the click itself) drags it.
void TZRVCFGMAIN::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        FDragging = true;
        FDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TZRVCFGMAIN::mouseMoveEvent(QMouseEvent* event) {
    if (FDragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - FDragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TZRVCFGMAIN::mouseReleaseEvent(QMouseEvent* event) {
    FDragging = false;
    QWidget::mouseReleaseEvent(event);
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
    if (watched == PopBoxLanguage && event->type() == QEvent::KeyPress) {
        // Typing in the language box does nothing.
        event->accept();
        return true;
    }
    if (watched == lblwebsite && event->type() == QEvent::MouseButtonRelease) {
        OpenWebsite();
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
        if (FApply->IsRunning()) {
            PendingProfileSwitch = static_cast<int>(wParam); // carried out when Apply ends
            return 1;
        }
        SwitchProfile(static_cast<int>(wParam));
        return 1;
    case MSG_CFG_DPI_INDEX:
        if (wParam < 0 || wParam >= CpiStateSlots)
            return 0;
        dm_.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = static_cast<int32_t>(wParam);
        RefreshDpiPage();
        return 1;
    case MSG_CFG_REPORT_RATE: {
        uint16_t rate = 250;
        if (wParam == 1)
            rate = 1000;
        else if (wParam == 2)
            rate = 500;
        else if (wParam == 8)
            rate = 125;
        dm_.FCurrentProfileInfo.ConfigInfo.ReportRate = rate;
        RefreshReportRate(); // checks the radio, whose handling marks the change

        return 1;
    }
    case MSG_CFG_LIGHT_MODE:
        if (wParam < 0 || wParam > 0xFF)
            return 0;
        dm_.FCurrentProfileInfo.ConfigInfo.LEDConfig.LIGHT_MODE = static_cast<uint8_t>(wParam);
        dm_.SaveBackToCurrentProfileInfo();
        LedShadow.LIGHT_MODE = static_cast<uint8_t>(wParam);
        RefreshLightingPage();
        return 1;
    case MSG_CFG_SHOW_WINDOW:
        showNormal();
        raise();
        activateWindow();
        return 1;
    default:
        return 0;
    }
}

} // namespace zrv
