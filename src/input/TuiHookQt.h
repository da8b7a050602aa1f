// Connects a TuiHook to a Qt window: the global hook's events are read when its descriptor
// becomes readable in this thread's event loop, and the window's own key events feed the
// capture where no global hook runs.
#pragma once

#include "input/TuiHook.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QSocketNotifier;
class QWidget;

namespace zrv {

// The virtual key of a Qt key event: from its native scan code, or from the Qt key where the
// platform gives none (the offscreen platform, synthesised events). Keypad keys follow the
// event's keypad flag for Num Lock.
std::optional<TVirtualKey> VirtualKeyOfQtKeyEvent(const QKeyEvent& event);

class HookEventBridge : public QObject {
    Q_OBJECT
public:
    // `window` is the capturing window; key events to it or to any of its widgets feed the
    // hook while the window is the hook's source. Both must outlive the bridge.
    HookEventBridge(TuiHook& hook, QWidget* window);
    ~HookEventBridge() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchFd(int fd);
    bool FeedKeyEvent(QWidget* receiver, const QKeyEvent& event);

    TuiHook& hook_;
    QPointer<QWidget> window_;
    QSocketNotifier* notifier_ = nullptr;
    // A key event climbs from the focus widget to its parents; it counts once.
    const QEvent* lastEvent_ = nullptr;
    int lastType_ = 0;
    QPointer<QWidget> lastReceiver_;
    bool lastResult_ = false;
    bool autoRepeatSwallowed_ = false;
};

} // namespace zrv
