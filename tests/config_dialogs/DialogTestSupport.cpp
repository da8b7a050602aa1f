/*
 * Drives modal dialogs whose show call blocks the test: a timer armed beforehand acts from inside
 * the dialog's event loop, and the key and click helpers deliver their input before they return.
 */
#include "DialogTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace zrvtest {

void WhenShown(const QString& objectName, std::function<void(QDialog&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, act, tries] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->objectName() == objectName && dialog->isVisible()) {
            // Stopped before act runs, because act may open a nested event loop where another tick
            // would call it again.
            timer->deleteLater();
            timer->stop();
            act(*dialog);
            return;
        }
        // Closing the dialog that is in the way with result 2 lets the blocked show call return,
        // so the test fails instead of hanging.
        if (++*tries > 400) { // 2 s: something else is in the way
            timer->deleteLater();
            timer->stop();
            ADD_FAILURE() << "no dialog " << objectName.toStdString() << " appeared";
            if (dialog != nullptr)
                dialog->done(2);
        }
    });
    timer->start();
}

void SendNativeKey(QWidget* receiver, int qtKey, quint32 nativeScanCode, bool press,
                   Qt::KeyboardModifiers modifiers, const QString& text, ulong timestamp) {
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers, nativeScanCode,
                    0, 0, text);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(receiver, &event);
}

void ClickButton(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
    // A failed assertion leaves just this helper; the caller goes on.
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

} // namespace zrvtest
