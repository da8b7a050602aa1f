/*
 * Turns SIGTERM and SIGINT into an ordinary event of the Qt loop: the handler writes to a pipe, a
 * socket notifier wakes on it, and SignalArrived quits from normal code. The pipe ends are global
 * because a signal handler receives no object.
 */
#include "monitor_app/QuitOnSignal.h"

#include "common/DebugLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zrv {

namespace {

// The self-pipe: the handler only writes one byte, which is all that is safe there; the
// event loop reads it and quits.
int pipeFds[2] = {-1, -1};
struct sigaction previousTerm {};
struct sigaction previousInt {};

extern "C" void WriteSignalByte(int signalNumber) {
    // The signal may land between a failed call and the check of its errno, which write could
    // overwrite.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {
    // Non-blocking ends keep the handler from hanging on a full pipe and let the draining loop
    // stop when it is empty.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        DebugLog("signals: no pipe (errno %d); SIGTERM ends the program as before", errno);
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignal::SignalArrived);

    struct sigaction action {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGINT, &action, &previousInt);
}

QuitOnSignal::~QuitOnSignal() {
    if (notifier_ == nullptr)
        return;
    // Handlers are restored before the pipe closes, or a late signal would write to a closed
    // descriptor.
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    close(pipeFds[0]);
    close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void QuitOnSignal::SignalArrived() {
    char bytes[16];
    while (read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    DebugLog("signals: asked to end");
    QCoreApplication::quit();
}

} // namespace zrv
