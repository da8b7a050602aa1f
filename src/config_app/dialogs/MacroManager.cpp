/*
 * Opens the macro window on the named macro, runs it modally and passes back the name of the macro
 * current at the end on OK.
 */
#include "config_app/dialogs/MacroManager.h"

#include "config_app/dialogs/CaptureDialogSupport.h"
#include "config_app/dialogs/CreateMacroDialog.h"
#include "config_app/dialogs/DialogValueRules.h"
#include "config_app/dialogs/MacroManagerWindow.h"
#include "config_app/dialogs/MessageDialogs.h"

namespace zrv {

int ShowMacroManager(TuiMacroSetClass& macroSet, std::u16string& macroName, QWidget* parent) {
    TFrmMacro window(macroSet, parent);
    ShowHookLibraryMessage(window.uiHook1, parent);
    if (!macroName.empty()) {
        // The result is ignored: an unknown name leaves the window on the macro it opened with.
        window.SelectMacroByName(macroName);
    }
    const int result = window.exec();
    if (result == ModalResultOK) {
        macroName = CutMacroName(window.CurrentMacroName(), MacroNameMaxLength);
    }
    return result;
}

} // namespace zrv
