#include "config_app/dialogs/CreateMacroDialog.h"

#include "config_app/dialogs/CaptureDialogSupport.h"
#include "config_app/dialogs/DialogValueRules.h"
#include "config_app/skin/SkinPalette.h"
#include "i18n/qt/QtTranslate.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLineEdit>

namespace zrv {

namespace {

// Whenever it becomes active it asks the window system to bring it to the front and puts
// the keyboard focus into the name box with the toolkit's own calls; nothing is clicked on
// the screen on the user's behalf (a synthesised click could land in another program).
class TFrmCreat : public TValueDialog {
public:
    explicit TFrmCreat(QWidget* parent)
        : TValueDialog(QStringLiteral("FrmCreat"), translateQ("CREATE MACRO"),
                       translateQ("NEW MACRO NAME:"), parent) {
        TextboxMacroName = AddTextBox(QStringLiteral("TextboxMacroName"), false);
        auto* glow = new QGraphicsDropShadowEffect(TextboxMacroName);
        glow->setOffset(0, 0);
        glow->setBlurRadius(14);
        glow->setColor(QColor::fromRgba(skin::AccentBright));
        TextboxMacroName->setGraphicsEffect(glow);
        TextboxMacroName->installEventFilter(this);
    }

    QLineEdit* TextboxMacroName = nullptr;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            TextboxMacroName->setFocus(Qt::ActiveWindowFocusReason);
        }
        return TValueDialog::event(event);
    }

    void showEvent(QShowEvent* event) override {
        TValueDialog::showEvent(event);
        raise();
        activateWindow();
        TextboxMacroName->setFocus(Qt::ActiveWindowFocusReason);
    }

    // Releasing Enter in the name box is OK.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == TextboxMacroName && event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !key->isAutoRepeat()) {
                done(ModalResultOK);
                return true;
            }
        }
        return TValueDialog::eventFilter(watched, event);
    }
};

} // namespace

int ShowCreateMacroDialog(std::u16string& name, QWidget* parent) {
    name.clear();
    TFrmCreat dialog(parent);
    const int result = dialog.exec();
    if (result == ModalResultOK) {
        const QString text = dialog.TextboxMacroName->text();
        name = CutMacroName(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<size_t>(text.size())),
                            MacroNameMaxLength);
    }
    return result;
}

} // namespace zrv
