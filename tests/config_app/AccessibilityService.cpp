#include "AccessibilityService.h"

#include "../platform/QtTestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace zrvtest {
namespace {

const QString LauncherService = QStringLiteral("org.a11y.Bus");
const QString LauncherObject = QStringLiteral("/org/a11y/bus");

QString NextConnectionName() {
    static int count = 0;
    return QStringLiteral("zrvtest-a11y-session-%1").arg(++count);
}

QDBusMessage LauncherCall(const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(LauncherService, LauncherObject, interface, method);
}

} // namespace

AccessibilityService::AccessibilityService(const QString& sessionAddress, const QString& display)
    : connectionName_(NextConnectionName()),
      session_(QDBusConnection::connectToBus(sessionAddress, connectionName_)) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    environment.insert(QStringLiteral("DISPLAY"), display);
    // The desktop's own settings stay untouched: the launcher reads GSettings only.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    launcher_.setProcessEnvironment(environment);
    launcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A group of its own: the accessibility bus and the registry stay in it, and the
    // registry is left to init once it has started, out of the launcher's reach.
    launcher_.setChildProcessModifier([] { setpgid(0, 0); });
    launcher_.start(QString::fromUtf8(LauncherProgram), {QStringLiteral("--launch-immediately")});
    if (!session_.isConnected() || !launcher_.waitForStarted())
        return;
    started_ = zrv::PumpUntil([this] {
        return launcher_.state() == QProcess::Running &&
               session_.interface()->isServiceRegistered(LauncherService).value();
    });
}

AccessibilityService::~AccessibilityService() {
    EndProcessGroup();
    QDBusConnection::disconnectFromBus(connectionName_);
}

void AccessibilityService::EndProcessGroup() {
    const pid_t group = static_cast<pid_t>(launcher_.processId());
    if (group <= 0)
        return;
    kill(-group, SIGTERM);
    launcher_.waitForFinished(5000);
    // The registry is no child of ours: watch the group until it is empty.
    for (int i = 0; i < 50 && kill(-group, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(-group, SIGKILL);
    launcher_.waitForFinished();
}

bool AccessibilityService::Enable() {
    QDBusMessage set =
        LauncherCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
        << QVariant::fromValue(QDBusVariant(true));
    if (session_.call(set).type() != QDBusMessage::ReplyMessage)
        return false;
    QDBusMessage get =
        LauncherCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = session_.call(get);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
           reply.arguments().at(0).value<QDBusVariant>().variant().toBool();
}

QString AccessibilityService::BusAddress() {
    const QDBusMessage reply =
        session_.call(LauncherCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {};
    return reply.arguments().at(0).toString();
}

} // namespace zrvtest
