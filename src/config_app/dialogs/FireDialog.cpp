/*
 * Shows two number boxes, loop count and delay, filled by FireOpeningValues, and writes both back
 * into the caller's record only when the dialog ends with OK.
 */
#include "config_app/dialogs/FireDialog.h"

#include "config_app/dialogs/CaptureDialogSupport.h"
#include "config_app/dialogs/DialogValueRules.h"
#include "i18n/qt/QtTranslate.h"

#include <QSpinBox>

namespace zrv {

namespace {

class TFrmFire : public TValueDialog {
public:
    TFrmFire(const TFIREKEYINFO& info, QWidget* parent)
        : TValueDialog(QStringLiteral("FrmFire"), translateQ("FIRE SETTINGS"), QString(), parent) {
        NumBoxFire = AddNumberBox(QStringLiteral("NumBoxFire"), translateQ("FIRE(TIMES):"), 0,
                                  FireMinimum, FireMaximum);
        NumboxDelay = AddNumberBox(QStringLiteral("NumboxDelay"), translateQ("DELAY(MS):"), 1,
                                   FireMinimum, FireMaximum);
        // The values already lie within the range given to the boxes, so setValue does not alter
        // them.
        const TFireValues values = FireOpeningValues(info);
        NumBoxFire->setValue(values.fire);
        NumboxDelay->setValue(values.delay);
    }

    QSpinBox* NumBoxFire = nullptr;
    QSpinBox* NumboxDelay = nullptr;
};

} // namespace

int ShowFireDialog(TFIREKEYINFO& info, QWidget* parent) {
    TFrmFire dialog(info, parent);
    const int result = dialog.exec();
    if (result == ModalResultOK) {
        // The boxes hold 1 to 255, so the casts lose nothing and a saved count is never 0, the
        // value FireOpeningValues treats as unset.
        info.nLoopCount = static_cast<uint16_t>(dialog.NumBoxFire->value());
        info.DelyValue = static_cast<uint16_t>(dialog.NumboxDelay->value());
    }
    return result;
}

} // namespace zrv
