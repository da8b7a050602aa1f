/*
 * Forks dbus-daemon with its standard output on a pipe, waits in the constructor for the address
 * line, and ends the daemon in the destructor.
 */
#include "SessionBus.h"

#include "Descendants.h"

#include <poll.h>
#include <unistd.h>

namespace zrv::bench {

namespace {

constexpr int AddressWaitMs = 5000;

// The first line the daemon prints on `fd`: its address.
std::string ReadAddress(int fd) {
    std::string line;
    pollfd wait{fd, POLLIN, 0};
    // The limit holds for each wait, so a line arriving in two pieces gets up to 5 s for each.
    while (line.find('\n') == std::string::npos && poll(&wait, 1, AddressWaitMs) > 0) {
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    const size_t end = line.find('\n');
    return end == std::string::npos ? std::string() : line.substr(0, end);
}

} // namespace

SessionBus::SessionBus() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy closed, a failed exec shows as end of file and ReadAddress returns empty
    // without waiting out the limit.
    close(pipeEnds[1]);
    if (pid_ > 0)
        address_ = ReadAddress(pipeEnds[0]);
    close(pipeEnds[0]);
}

SessionBus::~SessionBus() {
    if (pid_ > 0)
        End(pid_);
}

} // namespace zrv::bench
