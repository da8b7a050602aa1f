/*
 * Sets the double-click interval in this process through Qt and hands the same value to the
 * desktop's settings, skipping whichever is absent.
 */
#include "platform/PointerSettingsQt.h"

#include "platform/PointerSettings.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace zrv {

void SetDoubleClickTimeHere(int milliseconds, PointerSettings* desktop) {
    if (qGuiApp) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(milliseconds);
    }
    if (desktop) {
        desktop->SetDoubleClickTime(milliseconds);
    }
}

} // namespace zrv
