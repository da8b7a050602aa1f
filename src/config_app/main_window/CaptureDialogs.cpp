#include "config_app/main_window/CaptureDialogs.h"

#include "config_app/dialogs/ComboDialog.h"
#include "config_app/dialogs/FireDialog.h"
#include "config_app/dialogs/MacroManager.h"
#include "config_app/dialogs/MessageDialogs.h"
#include "config_app/dialogs/SingleKeyDialog.h"
#include "i18n/qt/QtTranslate.h"

namespace zrv {

AssignmentDialogs CaptureDialogsFor(QWidget* parent) {
    AssignmentDialogs dialogs;
    dialogs.singleKey = [parent](TSINGLEKEYINFO& key) { return ShowSingleKeyDialog(key, parent); };
    dialogs.combo = [parent](TCOMBOKEYINFO& combo) { return ShowComboDialog(combo, parent); };
    dialogs.fire = [parent](TFIREKEYINFO& fire) { return ShowFireDialog(fire, parent); };
    dialogs.macroManager = [parent](TuiMacroSetClass& macros, std::u16string& name) {
        return ShowMacroManager(macros, name, parent);
    };
    dialogs.warn = [parent](const std::string& title, const std::string& text) {
        ShowMessageBox(translateQ(QString::fromStdString(title)),
                       translateQ(QString::fromStdString(text)), parent);
    };
    return dialogs;
}

} // namespace zrv
