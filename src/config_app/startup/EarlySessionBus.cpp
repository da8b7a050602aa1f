#include "config_app/startup/EarlySessionBus.h"

#include <QDBusConnection>

namespace zrv {

EarlySessionBus::EarlySessionBus() : thread_([] { QDBusConnection::sessionBus(); }) {}

EarlySessionBus::~EarlySessionBus() {
    thread_.join();
}

} // namespace zrv
