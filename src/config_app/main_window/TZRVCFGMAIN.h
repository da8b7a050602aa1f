// TZRVCFGMAIN, zrvcfg's main window: borderless, skinned, four pages behind four tab
// buttons, the bottom row that writes, restores, loads and saves profiles, and the window
// buttons. The pages and the messages from zrvmon change the current profile through the
// editing session; the window writes to the mouse through uiHIDData1 and the apply sequence
// and exchanges messages with zrvmon over the bus.
#pragma once

#include "config_app/main_window/MainWindowServices.h"
#include "config_app/pages/PageServices.h"
#include "config_app/session/ProfilePart.h"
#include "config_app/widgets/CommandSetting.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;

namespace zrv {

class ApplySequence;
struct ApplyResult;
class ButtonsPage;
class DpiPointerPage;
class LightingPage;
class ConfigPage;
class EditingSession;
class InfoPage;
class MessageBus;
class PointerSettings;
class PointerSettingsWorker;
class ProgressDisplay;
class StartupLoader;
class TDM;
class TSkinImage;
class TSkinPictureButton;
class TuiHIDData;
class TuiHIDEvent;
class TuiSTDCommand;
class TuiLanguage;
class TuiMacroSetClass;
class TuiMenuEx;

// Where the window finds its installation data and its mouse.
struct MainWindowSetup {
    QString programFolder;            // config.ini's folder: images/, help/, zrvmon
    std::filesystem::path configFile; // read for the mouse's identifier list
    MainWindowServices services;      // dialogs, desktop, program start
    bool virtualMouse = false;        // the virtual transport is in use (shown in the title)
    // The desktop's pointer settings and the worker Apply hands them to; both may be null
    // (tests): the desktop is then left alone.
    std::shared_ptr<PointerSettings> pointerSettings;
    std::shared_ptr<PointerSettingsWorker> pointerWorker;
    // The languages, macro database and pictures read ahead by the program's start; the
    // window reads them itself when there is none (tests). Used by the constructor only.
    StartupLoader* startup = nullptr;
};

// The languages built into zrvcfg (the stream layout of "ui.local").
std::span<const uint8_t> ConfigBuiltInLanguages();

// The setup of a real session: the program folder, config.ini, Qt's dialogs, the desktop.
MainWindowSetup DefaultMainWindowSetup();

class TZRVCFGMAIN : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 801;
    static constexpr int ClientHeight = 638;
    static constexpr int PageCount = 4;
    static constexpr int ProfileButtonCount = 5;

    TZRVCFGMAIN(TDM& dm, MessageBus& bus, MainWindowSetup setup, QWidget* parent = nullptr);
    ~TZRVCFGMAIN() override;

    // A message from zrvmon; the result goes back to a waiting sender.
    int64_t HandleMessage(uint32_t message, int64_t wParam, int64_t lParam);

    // The window's own actions, as their buttons run them.
    void ShowTab(int n);
    void SwitchProfile(int p);
    bool Apply();
    void OkClick();
    void CancelClick();
    void RestoreClick();
    void RestoreAllClick();
    int LoadProfileFile(); // 1 imported, 2 cancelled, 3 wrong version
    int SaveProfileFile(); // 1 written, 0 not written
    void OpenHelp();
    void OpenWebsite();
    void SelectLanguage(int itemIndex);
    // Ends the program without the save prompt (MSG_CFG_TERMINATE).
    void Terminate();

    int CurrentTab() const;
    const QString& ProfilePath() const { return FProfilePath; }
    QString ImageBaseFolder() const { return imageBaseFolder_; }
    TuiMacroSetClass& MacroSet() { return *FMacroSetClass; }
    TuiHIDData& HidData() { return *uiHIDData1; }
    TuiLanguage& Language() { return *uiLanguage1; }
    TuiMenuEx& AssignmentMenu() { return *UIMENUEX1; }
    ProgressDisplay& Progress() { return *progress_; }
    QTimer& CloseTimer() { return *Timer2; }
    EditingSession& Session() { return *session_; }
    // The pages; one not built yet (the window builds the buttons page first, the others
    // after its first paint) is built when asked for.
    InfoPage& Info();
    ButtonsPage& Buttons() { return *buttonsPage_; }
    DpiPointerPage& Dpi();
    LightingPage& Lighting();
    // The page that shows `part` of the profile (built when it was not), or null when none
    // does.
    ConfigPage* PageShowing(ProfilePart part);
    // Builds every page not built yet, as the first paint does.
    void BuildRemainingPages();

    // The data command registry: each command but "SetProfileBtn" refreshes one page from
    // the current profile.
    TuiCommandSetting uiCommandSetting1;

signals:
    // After the whole window has been painted for the first time.
    void FirstPainted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (MainWindowLayout.cpp).
    void CreateControls();
    void CreateHeader();
    void CreatePages();
    // Builds page `n` unless it exists, in the current language and with the current
    // profile; answers it.
    ConfigPage* EnsurePage(int n);
    ConfigPage* NewPage(int n);
    // The built page that shows `part`, or null.
    ConfigPage* BuiltPageShowing(ProfilePart part) const;
    void CreateBottomRow();
    TSkinPictureButton* AddButton(const char* name, const char* text, QWidget* parent,
                                  const QRect& geometry);
    void ConnectControls();
    void FillPageServices();

    // Apply with the setting controls locked (MainWindowActions.cpp).
    std::vector<QWidget*> ControlsLockedDuringApply() const;
    ApplyResult RunApplySequence();

    // Start-up and look (TZRVCFGMAIN.cpp, MainWindowSkin.cpp).
    void InitMainWindow();
    void RegisterCommands();
    void FillLanguageBox();
    void SelectLanguageEntry(int languageIndex);
    void ApplyLanguageAndImagePath();
    // The window's own pictures and the shown page's now; the other pages' after the first
    // paint (at once when the window has been painted already).
    void LoadSkin();
    // Gives page `n` its pictures unless it has them already.
    void SkinPage(int n);
    void SkinPendingPages();
    void UpdateTitle();
    // The badge follows the title, so placing it measures the title's text, which needs the
    // fonts the start-up thread reads. Until the window is first exposed (or painted) the
    // placement is left pending, so building the window does not wait for the fonts.
    void PlaceVirtualBadge();
    void FormShow();
    // What waits for the window to be on the screen: the monitor's start, the window icon,
    // the other pages' pictures.
    void AfterFirstPaint();
    void SetWindowIcon();
    void StartMonitorIfMissing();
    void PlaceOnScreen();
    void OnLanguageChanged(const QString& shortId);
    void RetranslatePages();

    // Actions (MainWindowActions.cpp).
    void AskSaveChanges();
    void CloseWithoutPrompt();
    void WriteDpiOfCurrentProfile();
    void RefreshPagesFromAllSettings();
    void RefreshPagesFromProfileGroup();
    void SendToMonitor(uint32_t message, int64_t wParam, int64_t lParam);
    void ShowApplyProblem(const ApplyResult& result);
    void PressProfileButton(int index);
    // Shows a change the mouse reported (1), or answers 0 when the session refused it.
    int64_t ShowMouseChange(std::optional<ProfilePart> part);
    void RefreshPart(ProfilePart part);

    TDM& dm_;
    MessageBus& bus_;
    MainWindowSetup setup_;
    std::unique_ptr<EditingSession> session_;
    PageServices pageServices_; // filled once the device and the menu exist

public:
    // Form fields, in the order of the form.
    int FSelectedButtonIndex = -1;
    int FCurrentMacro = 0;
    QString FProfilePath;
    std::unique_ptr<TuiMacroSetClass> FMacroSetClass;

    // Controls (objectName = the form name).
    TSkinImage* ImageMain = nullptr;
    QStackedWidget* TabControlMain = nullptr;
    TSkinPictureButton* TabButtons[PageCount] = {};
    ConfigPage* Pages[PageCount] = {}; // in the order of the tabs
    TSkinPictureButton* BtnApply = nullptr;
    TSkinPictureButton* BtnCancel = nullptr;
    TSkinPictureButton* BtnOK = nullptr;
    TSkinPictureButton* BtnRestor = nullptr;
    TSkinPictureButton* BtnLoad = nullptr;
    TSkinPictureButton* BtnSave = nullptr;
    TSkinPictureButton* BtnProfiles[ProfileButtonCount] = {};
    TSkinPictureButton* BtnRestoreall = nullptr;
    QProgressBar* ProgressBarTime = nullptr;
    TSkinPictureButton* BtnClose = nullptr;
    TSkinPictureButton* BtnHelp = nullptr;
    TSkinPictureButton* BTNMIN = nullptr;
    QComboBox* PopBoxLanguage = nullptr;
    QLabel* LabelTitle = nullptr;
    QLabel* LabelVirtual = nullptr;

private:
    std::unique_ptr<TuiHIDData> uiHIDData1;
    std::unique_ptr<TuiHIDEvent> uiHIDEvent1;
    // Reads its settings and watches arrivals; none of its operations is called.
    std::unique_ptr<TuiSTDCommand> uiSTDCommand1;
    std::unique_ptr<ApplySequence> apply_;
    TuiLanguage* uiLanguage1 = nullptr;
    TuiMenuEx* UIMENUEX1 = nullptr;
    ProgressDisplay* progress_ = nullptr;
    QTimer* Timer2 = nullptr;
    ButtonsPage* buttonsPage_ = nullptr;
    InfoPage* infoPage_ = nullptr;
    DpiPointerPage* dpiPage_ = nullptr;
    LightingPage* lightingPage_ = nullptr;
    QString imageBaseFolder_;
    bool firstPaintReported_ = false;
    bool badgePlacementPending_ = false; // placed when first exposed or painted
    bool monitorStartPending_ = false;   // asked for by the show, done after the first paint
    // The desktop's double-click time, asked for before the first paint and set after it.
    bool desktopPointerReady_ = false;
    std::optional<int> desktopDoubleClickTime_;
    bool pageSkinPending_[PageCount] = {};
    bool languageBoxDetached_ = false;
    int pendingProfileSwitch_ = -1; // asked for by zrvmon while Apply ran
};

} // namespace zrv
