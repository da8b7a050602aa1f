#include "config_app/dialogs/SingleKeyDialog.h"

#include "config_app/dialogs/CaptureDialogSupport.h"
#include "config_app/dialogs/DialogValueRules.h"
#include "i18n/qt/QtTranslate.h"
#include "input/TuiHookQt.h"

#include <QLineEdit>

namespace zrv {

namespace {

// Captures from showing to closing; the key also reaches other programs (never swallowed).
class TFrmSingleKey : public TValueDialog {
public:
    TFrmSingleKey(TSINGLEKEYINFO& info, QWidget* parent)
        : TValueDialog(QStringLiteral("FrmSingleKey"), translateQ("ASSIGN ONE KEYBOARD KEY"),
                       translateQ("PLEASE ENTER A SINGLE KEY, IT CAN BE A ANY KEY ON THE KEYBOARD"),
                       parent),
          FInfo(info) {
        TextSingle = AddTextBox(QStringLiteral("TextSingle"), true);
        TextSingle->setText(QString::fromStdString(SingleKeyOpeningText(info)));
        FBridge = new HookEventBridge(uiHook, this);
        uiHook.OnRecordKeyboardSingleKey = [this](int32_t key, uint32_t, int32_t, int32_t extended,
                                                  const std::string& name, bool&) {
            TextSingle->setText(QString::fromStdString(name));
            FInfo.nKeyValue1 = static_cast<uint16_t>(key);
            FInfo.nKey1Extended = static_cast<uint16_t>(extended);
        };
    }

    // The bridge refers to the hook, a member: it goes first.
    ~TFrmSingleKey() override { delete FBridge; }

    void ShowLibraryMessage() { ShowHookLibraryMessage(uiHook, parentWidget()); }

    void done(int result) override {
        uiHook.StopRecordKeyboardSingleKey();
        TValueDialog::done(result);
    }

    QLineEdit* TextSingle = nullptr;
    TuiHook uiHook;

protected:
    void showEvent(QShowEvent* event) override {
        TValueDialog::showEvent(event);
        uiHook.RecordKeyboardSingleKey();
    }

private:
    HookEventBridge* FBridge = nullptr;
    TSINGLEKEYINFO& FInfo;
};

} // namespace

int ShowSingleKeyDialog(TSINGLEKEYINFO& info, QWidget* parent) {
    // The dialog edits a copy, which goes back to the caller whatever the result.
    TSINGLEKEYINFO edited = info;
    int result = ModalResultCancel;
    {
        TFrmSingleKey dialog(edited, parent);
        dialog.ShowLibraryMessage();
        result = dialog.exec();
    }
    info = edited;
    return result;
}

} // namespace zrv
