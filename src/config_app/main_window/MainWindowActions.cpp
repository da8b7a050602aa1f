// What the main window's buttons do: profile switch, APPLY, OK, CANCEL and close, the two
// resets, profile files, help and the web address, and the language drop-down.
#include "config_app/main_window/TZRVCFGMAIN.h"

#include "app/ApplySequence.h"
#include "common/DebugLog.h"
#include "common/Messages.h"
#include "config_app/dialogs/MessageDialogs.h"
#include "config_app/main_window/HelpDocument.h"
#include "config_app/main_window/ProgressDisplay.h"
#include "config_app/pages/ConfigPage.h"
#include "config_app/pages/buttons/ButtonsPage.h"
#include "config_app/pages/info/InfoPage.h"
#include "config_app/session/EditingSession.h"
#include "config_app/widgets/SkinButton.h"
#include "device/DeviceFailure.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceWriter.h"
#include "device/EncoderError.h"
#include "device/HidAccess.h"
#include "device/TuiHIDData.h"
#include "i18n/qt/QtTranslate.h"
#include "i18n/qt/TuiLanguage.h"
#include "platform/MessageBus.h"
#include "profiles/ProfileFiles.h"
#include "profiles/TDM.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

namespace zrv {

void TZRVCFGMAIN::SendToMonitor(uint32_t message, int64_t wParam, int64_t lParam) {
    // A monitor that is not running makes this a no-op.
    bus_.send(MonitorWindowClass, message, wParam, lParam);
}

void TZRVCFGMAIN::RefreshPagesFromAllSettings() {
    uiCommandSetting1.SetData(&dm_.FAllProfileSettingInfo,
                              static_cast<int>(sizeof(dm_.FAllProfileSettingInfo)));
}

void TZRVCFGMAIN::RefreshPagesFromProfileGroup() {
    uiCommandSetting1.SetData(&dm_.FProfileSettingGroup,
                              static_cast<int>(sizeof(dm_.FProfileSettingGroup)));
}

void TZRVCFGMAIN::SwitchProfile(int p) {
    if (!session_->SwitchToProfile(p))
        return;
    buttonsPage_->RebuildMacroMenu();
    buttonsPage_->ResolveButtonMacros();
    RefreshPagesFromProfileGroup();
    // A mouse that is gone or silent gets no second command to wait for.
    if (!EndsDeviceSequence(WriteActiveProfile(*uiHIDData1, p)))
        SendNotify(*uiHIDData1, static_cast<uint8_t>(dm_.FAllProfileSettingInfo.CurrentGame));
    dm_.SaveActiveProfileId(p);
    SendToMonitor(MSG_MON_RELOAD_PROFILES, 1, p);
}

// One message for an Apply that did not write everything, whatever number of commands
// failed: the user can act on one sentence, not on a list.
void TZRVCFGMAIN::ShowApplyProblem(const ApplyResult& result) {
    const ApplyStatus kind = result.status;
    const std::vector<ApplyStep> failed = result.failedSteps();
    if (std::any_of(failed.begin(), failed.end(),
                    [](const ApplyStep& step) { return IsAccessDenied(step.result); })) {
        // The mouse is there but its node is not this user's: that is what to fix.
        ShowMessageBox(translateQ("WARNING"), translateQ(MouseAccessDeniedText), this);
    } else if (kind == ApplyStatus::MouseAbsent) {
        ShowMessageBox(translateQ("WARNING"),
                       translateQ("PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"),
                       this);
    } else if (kind == ApplyStatus::EncoderRefused || kind == ApplyStatus::SaveFailed) {
        // The refused field and its value, or the failed save, as the sequence words it.
        ShowMessageBox(translateQ("WARNING"), QString::fromStdString(result.message), this);
    } else if (kind == ApplyStatus::NotAllWritten) {
        ShowMessageBox(translateQ("WARNING"), translateQ(MouseDidNotTakeAllSettingsText), this);
    } else if (kind == ApplyStatus::MouseDisconnected || kind == ApplyStatus::MouseNotAnswering) {
        // What happened to the mouse, then what to do about it.
        ShowMessageBox(translateQ("WARNING"),
                       translateQ(kind == ApplyStatus::MouseDisconnected
                                      ? MouseDisconnectedText
                                      : MouseStoppedAnsweringText) +
                           QStringLiteral("\n") + translateQ(MouseDidNotTakeAllSettingsText),
                       this);
    }
}

// The controls that change settings or the mouse. Apply lets pending events run during its
// pauses so the window stays responsive; these stay disabled meanwhile, so no click can
// change a profile that Apply is halfway through writing.
std::vector<QWidget*> TZRVCFGMAIN::ControlsLockedDuringApply() const {
    std::vector<QWidget*> controls{BtnApply, BtnOK,   BtnCancel,     BtnClose,      BtnRestor,
                                   BtnLoad,  BtnSave, BtnRestoreall, PopBoxLanguage};
    controls.insert(controls.end(), std::begin(Pages), std::end(Pages));
    controls.insert(controls.end(), std::begin(TabButtons), std::end(TabButtons));
    controls.insert(controls.end(), std::begin(BtnProfiles), std::end(BtnProfiles));
    return controls;
}

ApplyResult TZRVCFGMAIN::RunApplySequence() {
    std::vector<std::pair<QWidget*, bool>> locked;
    for (QWidget* control : ControlsLockedDuringApply()) {
        locked.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    }
    const ApplyResult result =
        apply_->ApplySettings(session_->PointerSettings(), session_->ReportRateChanged());
    for (const auto& [control, wasEnabled] : locked)
        control->setEnabled(wasEnabled);
    // A profile switch the monitor asked for while Apply ran is carried out now.
    if (pendingProfileSwitch_ >= 0)
        SwitchProfile(std::exchange(pendingProfileSwitch_, -1));
    return result;
}

bool TZRVCFGMAIN::Apply() {
    if (apply_->IsRunning())
        return false;
    const ApplyResult result = RunApplySequence();
    if (!result.written())
        ShowApplyProblem(result);
    return result.written();
}

void TZRVCFGMAIN::OkClick() {
    if (apply_->IsRunning())
        return;
    const ApplyResult result = RunApplySequence();
    if (result.written())
        Timer2->start();
    else
        ShowApplyProblem(result);
}

void TZRVCFGMAIN::AskSaveChanges() {
    if (!session_->SettingsChanged())
        return;
    const int answer = ShowMessageBox(
        translateQ("WARNING"),
        translateQ("THE SETTINGS WAS CHANGED, SAVE THE CURRENT SETTING ANYWAY?"), this);
    if (answer != ModalResultOK)
        return;
    session_->SaveAll();
}

void TZRVCFGMAIN::CancelClick() {
    AskSaveChanges();
    CloseWithoutPrompt();
}

void TZRVCFGMAIN::CloseWithoutPrompt() {
    close();
}

void TZRVCFGMAIN::Terminate() {
    CloseWithoutPrompt();
    QCoreApplication::quit();
}

void TZRVCFGMAIN::WriteDpiOfCurrentProfile() {
    try {
        apply_->WriteDpiOfProfile(dm_.FCurrentProfileInfo, dm_.FProfileIndex);
    } catch (const EncoderError& error) {
        ShowMessageBox(translateQ("WARNING"), QString::fromUtf8(error.what()), this);
    }
}

void TZRVCFGMAIN::RestoreClick() {
    if (ShowConfirmBox(QStringLiteral("RESET THIS PROFILE"),
                       QStringLiteral("ARE YOU SURE YOU WANT TO RESET THIS PROFILE ?"),
                       QStringLiteral("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."),
                       this) != ModalResultOK)
        return;
    session_->RestoreCurrentProfile();
    buttonsPage_->RebuildMacroMenu();
    WriteDpiOfCurrentProfile();
    RefreshPagesFromAllSettings();
}

void TZRVCFGMAIN::RestoreAllClick() {
    if (ShowConfirmBox(
            QStringLiteral("RESET ALL PROFILES"),
            QStringLiteral(
                "ARE YOU SURE YOU WANT TO RESET ALL PROFILES BACK TO FACTORY SETTINGS  ?"),
            QStringLiteral("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."),
            this) != ModalResultOK)
        return;
    session_->RestoreAllProfiles();
    SwitchProfile(ProfileButtonCount - 1);
    WriteDpiOfCurrentProfile();
}

namespace {

QString WithTrailingSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

int TZRVCFGMAIN::LoadProfileFile() {
    const QString path =
        setup_.services.chooseProfileToLoad
            ? setup_.services.chooseProfileToLoad(WithTrailingSeparator(FProfilePath))
            : QString();
    if (path.isEmpty())
        return ProfileImportCancelled;
    int result = ProfileImportWrongVersion;
    try {
        result = session_->ImportProfile(path.toStdString());
    } catch (const std::filesystem::filesystem_error& error) {
        // A file that exists but cannot be read: say so, the profile stays as it was.
        ShowMessageBox(translateQ("WARNING"), QString::fromUtf8(error.what()), this);
        return ProfileImportCancelled;
    }
    if (result == ProfileImported) {
        buttonsPage_->ResolveButtonMacros();
        buttonsPage_->RebuildMacroMenu();
        RefreshPagesFromProfileGroup();
    } else if (result == ProfileImportWrongVersion) {
        ShowMessageBox(translateQ("WARNING"), translateQ("GAMING MOUSE PROFILE VERSION INCORRECT!"),
                       this);
    }
    return result;
}

int TZRVCFGMAIN::SaveProfileFile() {
    const QString path =
        setup_.services.chooseProfileToSave
            ? setup_.services.chooseProfileToSave(WithTrailingSeparator(FProfilePath))
            : QString();
    if (path.isEmpty())
        return ProfileNotExported;
    int result = ProfileNotExported;
    try {
        result = ExportProfileFile(dm_, path.toStdString());
    } catch (const std::filesystem::filesystem_error& error) {
        QMessageBox::warning(this, QString(), QString::fromUtf8(error.what()));
        return ProfileNotExported;
    }
    if (result == ProfileNotExported)
        QMessageBox::warning(this, QString(),
                             translateQ("No permission to save file!please change directory!"));
    return result;
}

void TZRVCFGMAIN::OpenHelp() {
    const std::string value =
        HelpFileValue(dm_.FOtherConfig.HelpFile, uiLanguage1->Lang().toStdString());
    const QUrl target = HelpTarget(setup_.programFolder, value);
    // An empty or failing target is ignored, as a shell would.
    if (!target.isEmpty() && setup_.services.openUrl)
        setup_.services.openUrl(target);
}

void TZRVCFGMAIN::OpenWebsite() {
    const QUrl target = QUrl::fromUserInput(Info().lblwebsite->text());
    if (target.isValid() && setup_.services.openUrl)
        setup_.services.openUrl(target);
}

void TZRVCFGMAIN::SelectLanguage(int itemIndex) {
    const QVariant data = PopBoxLanguage->itemData(itemIndex);
    if (!data.isValid())
        return;
    const int languageIndex = data.toInt();
    if (languageIndex == dm_.FAllProfileSettingInfo.CurrentLanguage)
        return;                         // the language shown already: nothing changes
    SelectLanguageEntry(languageIndex); // already so when the user chose it in the box
    const QString shortId = uiLanguage1->GetLanguageShortIDByIndex(languageIndex);
    uiLanguage1->SetLang(shortId); // the menu's font follows (OnLanguageChanged)
    session_->SetLanguage(languageIndex);
    ApplyLanguageAndImagePath(); // retranslates the pages' own texts
    LoadSkin();                  // the new language may have its own pictures
    SendToMonitor(MSG_MON_RELOAD_LANGUAGE, languageIndex, 0);
}

} // namespace zrv
