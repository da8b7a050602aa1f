// A stand-in for the desktop's notification service in tests: registers
// org.freedesktop.Notifications on the session bus ($DBUS_SESSION_BUS_ADDRESS), prints every
// Notify call it receives as "notify <replaces_id> <timeout> <summary>" and answers with the
// id of the notice (replaces_id when set, else a new one, counting from 1). It prints
// "ready" once the name is its own and ends on SIGTERM.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    using QObject::QObject;

public slots:
    uint Notify(const QString& /*appName*/, uint replacesId, const QString& /*icon*/,
                const QString& summary, const QString& /*body*/, const QStringList& /*actions*/,
                const QVariantMap& /*hints*/, int timeout) {
        std::printf("notify %u %d %s\n", replacesId, timeout, summary.toUtf8().constData());
        std::fflush(stdout);
        return replacesId != 0 ? replacesId : ++lastId_;
    }

    QStringList GetCapabilities() { return {"body"}; }

    void CloseNotification(uint /*id*/) {}

    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = "zrv tests";
        version = "1";
        specVersion = "1.2";
        return "notification stand-in";
    }

private:
    uint lastId_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationService service;
    if (!bus.isConnected() ||
        !bus.registerObject("/org/freedesktop/Notifications", &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "notification stand-in: %s\n",
                     bus.lastError().message().toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "NotificationStandIn.moc"
