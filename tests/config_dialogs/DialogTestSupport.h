// Driving the modal dialogs from a test: act on the dialog once it is shown, send key events
// with the native scan codes the window system gives (X key code = evdev code + 8).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QWidget;

namespace zrvtest {

// Runs `act` on the modal dialog named `objectName` as soon as it is the active modal
// widget (polled from the event loop; message boxes shown first fail the test).
void WhenShown(const QString& objectName, std::function<void(QDialog&)> act);

// A key press or release as the window system delivers it, to `receiver`.
void SendNativeKey(QWidget* receiver, int qtKey, quint32 nativeScanCode, bool press,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
                   ulong timestamp = 0);

// X key codes (evdev + 8) of the keys the tests type.
namespace scan {
constexpr quint32 A = 38, B = 56, C = 54, Enter = 36, KeypadEnter = 104;
constexpr quint32 LeftCtrl = 37, RightCtrl = 105, LeftAlt = 64, LeftShift = 50;
} // namespace scan

// Clicks the dialog's button `name` (BTNOK, BtnOK, BTNCANCEL).
void ClickButton(QDialog& dialog, const char* name);

} // namespace zrvtest
