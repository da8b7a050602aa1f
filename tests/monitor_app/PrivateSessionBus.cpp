/*
 * Runs a dbus-daemon for the object's lifetime: the constructor blocks until the address arrives
 * on standard output, and the destructor ends the process.
 */
#include "PrivateSessionBus.h"

namespace zrv::testing {

PrivateSessionBus::PrivateSessionBus() {
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon_.waitForStarted(10000))
        return;
    // The address is the first line the daemon prints.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_.state() == QProcess::NotRunning)
        return;
    daemon_.terminate();
    // A daemon still running five seconds after the polite request is killed, then reaped.
    if (!daemon_.waitForFinished(5000))
        daemon_.kill();
    daemon_.waitForFinished();
}

} // namespace zrv::testing
