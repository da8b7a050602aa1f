#include "input/TuiHookQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <chrono>

namespace zrv {

namespace {

struct QtKeyPair {
    int qtKey;
    uint16_t vk;
    uint8_t extended;
};

// Keys by their Qt code, for events without a native scan code. Left-hand modifiers, since
// Qt does not tell the sides apart.
constexpr QtKeyPair QtKeys[] = {
    {Qt::Key_Escape, 0x1B, 0},      {Qt::Key_Tab, 0x09, 0},       {Qt::Key_Backtab, 0x09, 0},
    {Qt::Key_Backspace, 0x08, 0},   {Qt::Key_Return, 0x0D, 0},    {Qt::Key_Enter, 0x0D, 1},
    {Qt::Key_Insert, 0x2D, 1},      {Qt::Key_Delete, 0x2E, 1},    {Qt::Key_Pause, 0x13, 0},
    {Qt::Key_Print, 0x2C, 1},       {Qt::Key_Home, 0x24, 1},      {Qt::Key_End, 0x23, 1},
    {Qt::Key_Left, 0x25, 1},        {Qt::Key_Up, 0x26, 1},        {Qt::Key_Right, 0x27, 1},
    {Qt::Key_Down, 0x28, 1},        {Qt::Key_PageUp, 0x21, 1},    {Qt::Key_PageDown, 0x22, 1},
    {Qt::Key_Shift, 0xA0, 0},       {Qt::Key_Control, 0xA2, 0},   {Qt::Key_Alt, 0xA4, 0},
    {Qt::Key_Meta, 0x5B, 1},        {Qt::Key_CapsLock, 0x14, 0},  {Qt::Key_NumLock, 0x90, 1},
    {Qt::Key_ScrollLock, 0x91, 0},  {Qt::Key_Space, 0x20, 0},     {Qt::Key_Menu, 0x5D, 1},
    {Qt::Key_Comma, 0xBC, 0},       {Qt::Key_Minus, 0xBD, 0},     {Qt::Key_Period, 0xBE, 0},
    {Qt::Key_Slash, 0xBF, 0},       {Qt::Key_Semicolon, 0xBA, 0}, {Qt::Key_Equal, 0xBB, 0},
    {Qt::Key_BracketLeft, 0xDB, 0}, {Qt::Key_Backslash, 0xDC, 0}, {Qt::Key_BracketRight, 0xDD, 0},
    {Qt::Key_Apostrophe, 0xDE, 0},  {Qt::Key_QuoteLeft, 0xC0, 0},
};

std::optional<TVirtualKey> VirtualKeyOfQtKey(int key, bool keypad) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return TVirtualKey{static_cast<uint16_t>('A' + key - Qt::Key_A), 0};
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int base = keypad ? 0x60 : '0';
        return TVirtualKey{static_cast<uint16_t>(base + key - Qt::Key_0), 0};
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return TVirtualKey{static_cast<uint16_t>(0x70 + key - Qt::Key_F1), 0};
    }
    for (const auto& pair : QtKeys) {
        if (pair.qtKey == key) {
            return TVirtualKey{pair.vk, pair.extended};
        }
    }
    return std::nullopt;
}

uint16_t ModifierBits(Qt::KeyboardModifiers modifiers) {
    uint16_t bits = 0;
    bits |= modifiers.testFlag(Qt::AltModifier) ? ComboModifierAlt : 0;
    bits |= modifiers.testFlag(Qt::ControlModifier) ? ComboModifierCtrl : 0;
    bits |= modifiers.testFlag(Qt::ShiftModifier) ? ComboModifierShift : 0;
    bits |= modifiers.testFlag(Qt::MetaModifier) ? ComboModifierWin : 0;
    return bits;
}

// The event's time in milliseconds; a monotonic clock for events that carry none.
uint32_t EventTime(const QKeyEvent& event) {
    if (event.timestamp() != 0) {
        return static_cast<uint32_t>(event.timestamp());
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

std::optional<TVirtualKey> VirtualKeyOfQtKeyEvent(const QKeyEvent& event) {
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const int key = event.key();
    // A keypad key gives a digit or the decimal point only while Num Lock is on.
    const bool numLockOn = !keypad || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
                           key == Qt::Key_Period || key == Qt::Key_Comma;
    if (auto virtualKey = VirtualKeyOfNativeScanCode(event.nativeScanCode(), numLockOn)) {
        return virtualKey;
    }
    return VirtualKeyOfQtKey(key, keypad);
}

HookEventBridge::HookEventBridge(TuiHook& hook, QWidget* window)
    : QObject(window), hook_(hook), window_(window) {
    hook_.OnHookEventFdChanged = [this](int fd) { WatchFd(fd); };
    WatchFd(hook_.HookEventFd());
    qApp->installEventFilter(this);
}

HookEventBridge::~HookEventBridge() {
    hook_.OnHookEventFdChanged = nullptr;
}

void HookEventBridge::WatchFd(int fd) {
    delete notifier_;
    notifier_ = nullptr;
    if (fd < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { hook_.DispatchHookEvents(); });
    // Events the library read while starting wait in its queue, not in the descriptor.
    QMetaObject::invokeMethod(
        this, [this] { hook_.DispatchHookEvents(); }, Qt::QueuedConnection);
}

bool HookEventBridge::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
        !watched->isWidgetType() || window_ == nullptr ||
        hook_.ActiveSource() != TKeySource::Window) {
        return false;
    }
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != window_) {
        return false;
    }
    if (event == lastEvent_ && event->type() == lastType_ && lastReceiver_ != nullptr &&
        receiver != lastReceiver_ && receiver->isAncestorOf(lastReceiver_)) {
        lastReceiver_ = receiver;
        return lastResult_; // the same event passed on to a parent
    }
    lastEvent_ = event;
    lastType_ = event->type();
    lastReceiver_ = receiver;
    lastResult_ = FeedKeyEvent(receiver, static_cast<const QKeyEvent&>(*event));
    return lastResult_;
}

bool HookEventBridge::FeedKeyEvent(QWidget*, const QKeyEvent& event) {
    const bool released = event.type() == QEvent::KeyRelease;
    if (event.isAutoRepeat() && released) {
        // X11 repeats a held key as release and press pairs; the rules expect presses only.
        return autoRepeatSwallowed_;
    }
    const auto key = VirtualKeyOfQtKeyEvent(event);
    if (!key) {
        return false;
    }
    TWindowKeyEvent windowEvent;
    windowEvent.key = *key;
    windowEvent.scanCode = event.nativeScanCode() >= 8 ? event.nativeScanCode() - 8 : 0;
    windowEvent.released = released;
    windowEvent.time = EventTime(event);
    windowEvent.modifiers = ModifierBits(event.modifiers());
    const bool swallowed = hook_.FeedWindowKeyEvent(windowEvent);
    if (event.isAutoRepeat()) {
        autoRepeatSwallowed_ = swallowed;
    }
    return swallowed;
}

} // namespace zrv
