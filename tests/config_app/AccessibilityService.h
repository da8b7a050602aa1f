// The desktop's accessibility service on a private session bus and X display:
// at-spi-bus-launcher, the accessibility bus it starts and the registry that bus starts. They
// run in a process group of their own, ended as a whole with the object, so nothing outlives
// the test even when it fails halfway.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace zrvtest {

class AccessibilityService {
public:
    static constexpr const char* LauncherProgram = "/usr/libexec/at-spi-bus-launcher";

    AccessibilityService(const QString& sessionAddress, const QString& display);
    ~AccessibilityService();
    AccessibilityService(const AccessibilityService&) = delete;
    AccessibilityService& operator=(const AccessibilityService&) = delete;

    // The launcher holds its name "org.a11y.Bus" on the session bus.
    bool Started() const { return started_; }
    // Turns accessibility on as a desktop's setting does ("IsEnabled" of "org.a11y.Status")
    // and reads it back; false when the launcher refused or kept the old value.
    bool Enable();
    // The accessibility bus's address as the launcher gives it to programs; empty on failure.
    QString BusAddress();

private:
    void EndProcessGroup();

    QString connectionName_;
    QDBusConnection session_;
    QProcess launcher_;
    bool started_ = false;
};

} // namespace zrvtest
