// A D-Bus session bus of the test's own (dbus-daemon --session), so a test can put a
// notification service on it, or none, without touching the desktop's bus.
#pragma once

#include <QProcess>
#include <QString>

namespace zrv::testing {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start (or said no address).
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace zrv::testing
