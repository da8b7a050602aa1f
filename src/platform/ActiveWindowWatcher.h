// Follows the window manager's active window on X11: a PropertyNotify of _NET_ACTIVE_WINDOW on
// the root window wakes it (through the event loop, no polling), and each change to another
// window reports that window's WM_CLASS names. In a Wayland session, or without a display,
// there is no such source: the watcher is then unavailable and does nothing.
#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

namespace zrv {

class ActiveWindowWatcher : public QObject {
    Q_OBJECT
public:
    // Connects to the X server of $DISPLAY unless the session is a Wayland one. The window
    // active at that moment is reported as the first change (queued, after the caller has
    // connected to the signal).
    explicit ActiveWindowWatcher(QObject* parent = nullptr);
    ~ActiveWindowWatcher() override;

    bool Available() const { return connection_ != nullptr; }

signals:
    // Another window became active: the names of its WM_CLASS (instance, then class); empty
    // when no window is active or it has no class.
    void activeWindowChanged(const QStringList& classNames);

private:
    bool Connect();
    void Disconnect();
    void ReadEvents();
    // True when the event is a change of the active-window property.
    bool IsActiveWindowChange(const void* event) const;
    void CheckActiveWindow();
    QStringList ClassNamesOf(uint32_t window);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint32_t activeWindowAtom_ = 0;
    uint32_t lastWindow_ = UINT32_MAX; // none reported yet
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zrv
