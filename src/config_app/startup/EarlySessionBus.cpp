#include "config_app/startup/EarlySessionBus.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QThread>

namespace zrv {

namespace {

// Qt takes the first thread that creates one of its objects for the program's main thread,
// and D-Bus creates its own on the connecting thread. The caller's thread is made Qt's first
// before that thread starts: otherwise QApplication, created later on the caller's, would
// not be on Qt's main thread.
std::thread ConnectAfterClaimingTheMainThread() {
    QThread::currentThread();
    return std::thread([] { QDBusConnection::sessionBus(); });
}

} // namespace

EarlySessionBus::EarlySessionBus() : thread_(ConnectAfterClaimingTheMainThread()) {}

EarlySessionBus::~EarlySessionBus() {
    thread_.join();
}

void StartAccessibilityBridge() {
    QAccessible::isActive(); // the platform's accessibility is made at its first use
}

} // namespace zrv
