#include "AccessibleTree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace zrvtest {
namespace {

const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// A program that hangs fails the test instead of holding it for D-Bus's 25 s.
constexpr int CallTimeoutMs = 3000;

QString NextConnectionName() {
    static int count = 0;
    return QStringLiteral("zrvtest-a11y-tree-%1").arg(++count);
}

// The a(so) of GetChildren: a program's bus name and an object path each.
std::vector<AccessibleRef> ReadReferences(const QDBusArgument& argument) {
    std::vector<AccessibleRef> references;
    argument.beginArray();
    while (!argument.atEnd()) {
        AccessibleRef reference;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> reference.service >> path;
        argument.endStructure();
        reference.path = path.path();
        references.push_back(reference);
    }
    argument.endArray();
    return references;
}

} // namespace

AccessibleTree::AccessibleTree(const QString& busAddress) : connectionName_(NextConnectionName()) {
    QDBusConnection::connectToBus(busAddress, connectionName_);
}

AccessibleTree::~AccessibleTree() {
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool AccessibleTree::Connected() const {
    return QDBusConnection(connectionName_).isConnected();
}

std::vector<AccessibleRef> AccessibleTree::Applications() const {
    return Children({QStringLiteral("org.a11y.atspi.Registry"),
                     QStringLiteral("/org/a11y/atspi/accessible/root")});
}

std::optional<AccessibleRef> AccessibleTree::FindApplication(const QString& name) const {
    for (const AccessibleRef& application : Applications()) {
        if (Name(application) == name)
            return application;
    }
    return std::nullopt;
}

std::vector<AccessibleRef> AccessibleTree::Children(const AccessibleRef& node) const {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        node.service, node.path, AccessibleInterface, QStringLiteral("GetChildren"));
    const QDBusMessage reply =
        QDBusConnection(connectionName_).call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.signature() != QLatin1String("a(so)"))
        return {};
    return ReadReferences(reply.arguments().at(0).value<QDBusArgument>());
}

QString AccessibleTree::Name(const AccessibleRef& node) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << AccessibleInterface << QStringLiteral("Name");
    const QDBusMessage reply =
        QDBusConnection(connectionName_).call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {};
    return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
}

QStringList AccessibleTree::NamesBelow(const AccessibleRef& node, int depth) const {
    QStringList names;
    if (depth <= 0)
        return names;
    for (const AccessibleRef& child : Children(node)) {
        names.append(Name(child));
        names.append(NamesBelow(child, depth - 1));
    }
    return names;
}

} // namespace zrvtest
