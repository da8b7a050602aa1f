// Parts shared by the small value dialogs (single key, combination, fire, new macro): the
// skinned message-box frame without its warning sign, the prompt and the value controls.
#pragma once

#include "config_app/dialogs/MessageDialogs.h"

#include <QString>

class QLineEdit;
class QSpinBox;

namespace zrv {

class TuiHook;

// The 478 x 292 dialog frame with `title` and `prompt` (already translated).
class TValueDialog : public TFrmDialog {
    Q_OBJECT
public:
    TValueDialog(const QString& objectName, const QString& title, const QString& prompt,
                 QWidget* parent);

protected:
    // A text box under the prompt.
    QLineEdit* AddTextBox(const QString& objectName, bool readOnly);
    // A labelled whole-number box in row `row` (0 or 1) under the prompt.
    QSpinBox* AddNumberBox(const QString& objectName, const QString& label, int row, int minimum,
                           int maximum);
};

// The look of the skinned number boxes (QSpinBox) of the dialogs and the macro manager.
QString NumberBoxStyle();

// Shows the message about a missing hook library once for this hook (the dialog still
// opens and edits by hand what it can).
void ShowHookLibraryMessage(TuiHook& hook, QWidget* parent);

} // namespace zrv
