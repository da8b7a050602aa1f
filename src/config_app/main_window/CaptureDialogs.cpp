#include "config_app/main_window/CaptureDialogs.h"

#include "config_app/dialogs/MessageDialogs.h"
#include "i18n/qt/QtTranslate.h"

namespace zrv {

AssignmentDialogs CaptureDialogsFor(QWidget* parent) {
    AssignmentDialogs dialogs;
    dialogs.warn = [parent](const std::string& title, const std::string& text) {
        ShowMessageBox(translateQ(QString::fromStdString(title)),
                       translateQ(QString::fromStdString(text)), parent);
    };
    // The key capture dialogs and the macro manager are bound here once they exist; until
    // then SINGLE KEY, COMBO KEY, FIRE KEY... and MACRO MANAGER leave the button as it is.
    return dialogs;
}

} // namespace zrv
