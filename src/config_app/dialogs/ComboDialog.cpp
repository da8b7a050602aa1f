/*
 * Lets the user press a key combination in a modal dialog and hands it back through a record
 * passed by reference. ShowComboDialog gives the dialog a copy of the caller's record, and the
 * hook callback overwrites that copy at each captured combination. Capture starts in showEvent and
 * stops in done, and the copy goes back to the caller once the dialog is gone.
 */
#include "config_app/dialogs/ComboDialog.h"

#include "config_app/dialogs/CaptureDialogSupport.h"
#include "config_app/dialogs/DialogValueRules.h"
#include "config_app/widgets/SkinButton.h"
#include "i18n/qt/QtTranslate.h"
#include "input/TuiHookQt.h"

#include <QLineEdit>

namespace zrv {

namespace {

// One literal, as the translation table holds it.
// clang-format off
constexpr const char* ComboPrompt = "PLEASE ENTER THE KEY COMBINATION, IT CAN BE A WIN, CTRL, SHIFT, ALT + ANY OF THE KEYBOARD KEYS.";
// clang-format on

// Captures combinations from showing to closing; a modifier alone changes nothing.
class TFrmCombo : public TValueDialog {
public:
    TFrmCombo(TCOMBOKEYINFO& info, QWidget* parent)
        : TValueDialog(QStringLiteral("FrmCombo"), translateQ("ASSIGN COMBO KEY"),
                       translateQ(ComboPrompt), parent),
          FInfo(info) {
        BtnOK = BTNOK;
        BtnOK->setObjectName(QStringLiteral("BtnOK"));
        TextCombo = AddTextBox(QStringLiteral("TextCombo"), true);
        TextCombo->setText(QString::fromStdString(ComboOpeningText(info)));
        FBridge = new HookEventBridge(uiHook, this);
        // Text and record change together, so the box shows the combination that ShowComboDialog
        // will hand back. The callback writes through FInfo, so the record given to the
        // constructor has to outlive the dialog.
        uiHook.OnRecordKeyboardComboKey = [this](int32_t key1, int32_t key1Extended, int32_t key2,
                                                 int32_t key2Extended, int32_t modifier,
                                                 const std::string& text) {
            TextCombo->setText(QString::fromStdString(text));
            FInfo.nKeyValue1 = static_cast<uint16_t>(key1);
            FInfo.nKey1Extended = static_cast<uint16_t>(key1Extended);
            FInfo.nKeyValue2 = static_cast<uint16_t>(key2);
            FInfo.nKey2Extended = static_cast<uint16_t>(key2Extended);
            FInfo.nModifier = static_cast<uint16_t>(modifier);
        };
    }

    // The bridge refers to the hook, a member: it goes first.
    ~TFrmCombo() override { delete FBridge; }

    void ShowLibraryMessage() { ShowHookLibraryMessage(uiHook, parentWidget()); }

    void done(int result) override {
        // Capture ends before the base class closes the dialog, whichever result is passed.
        uiHook.StopRecordKeyboardComboKey();
        TValueDialog::done(result);
    }

    TSkinPictureButton* BtnOK = nullptr;
    QLineEdit* TextCombo = nullptr;
    TuiHook uiHook;

protected:
    void showEvent(QShowEvent* event) override {
        TValueDialog::showEvent(event);
        uiHook.RecordKeyboardComboKey();
    }

private:
    HookEventBridge* FBridge = nullptr;
    TCOMBOKEYINFO& FInfo;
};

} // namespace

int ShowComboDialog(TCOMBOKEYINFO& info, QWidget* parent) {
    TCOMBOKEYINFO edited = info;
    int result = ModalResultCancel;
    {
        // The inner scope destroys the dialog, and with it the hook that writes to edited, before
        // edited is copied out.
        TFrmCombo dialog(edited, parent);
        dialog.ShowLibraryMessage();
        result = dialog.exec();
    }
    info = edited;
    return result;
}

} // namespace zrv
