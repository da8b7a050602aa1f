#include "monitor_app/notifications/DesktopNotifier.h"

#include "common/DebugLog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>

#include <utility>

namespace zrv {

namespace {

constexpr char ConnectionName[] = "zrvmon-notifications";
constexpr char Service[] = "org.freedesktop.Notifications";
constexpr char Path[] = "/org/freedesktop/Notifications";
// A call the service does not answer in this time is given up; nothing waits for it.
constexpr int CallTimeoutMs = 5000;

// The session bus named by the environment, else the per-user bus socket. Never the
// "autolaunch:" default of libdbus, which would start a bus (and may wait) just for this.
QString SessionBusAddress() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime + "/bus").exists())
        return "unix:path=" + runtime + "/bus";
    return {};
}

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

DesktopNotifier::~DesktopNotifier() {
    if (connected_)
        QDBusConnection::disconnectFromBus(ConnectionName);
}

bool DesktopNotifier::Connect() {
    if (connected_)
        return true;
    const QString address = SessionBusAddress();
    if (address.isEmpty()) {
        DebugLog("monitor: no session bus; changes are not shown on screen");
        return false;
    }
    const QDBusConnection bus = QDBusConnection::connectToBus(address, ConnectionName);
    if (!bus.isConnected()) {
        DebugLog("monitor: cannot reach the session bus: %s",
                 qPrintable(bus.lastError().message()));
        QDBusConnection::disconnectFromBus(ConnectionName); // the next notice tries again
        return false;
    }
    connected_ = true;
    return true;
}

void DesktopNotifier::Show(const QString& text) {
    if (callInFlight_) {
        waitingText_ = text;
        return;
    }
    Send(text);
}

void DesktopNotifier::Send(const QString& text) {
    if (!Connect()) {
        emit answered(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, "Notify");
    QVariantMap hints;
    hints.insert("transient", true); // a passing notice, not one to keep in a history
    hints.insert("category", "device");
    call << QApplication::applicationDisplayName() << noticeId_ << QString("input-mouse") << text
         << QString() << QStringList() << hints << int{ExpireMs};
    const QDBusPendingCall pending = QDBusConnection(ConnectionName).asyncCall(call, CallTimeoutMs);
    callInFlight_ = true;
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) { TakeAnswer(finished); });
}

void DesktopNotifier::TakeAnswer(QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    callInFlight_ = false;
    const QDBusPendingReply<uint32_t> reply = *watcher;
    const bool shown = !reply.isError();
    if (shown) {
        noticeId_ = reply.value();
    } else {
        DebugLog("monitor: no notification shown: %s", qPrintable(reply.error().message()));
    }
    emit answered(shown);
    if (!waitingText_.isEmpty())
        Send(std::exchange(waitingText_, QString()));
}

} // namespace zrv
