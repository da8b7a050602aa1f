// Bytes from a client of zrv-virtual-mouse as its server reads them: the input is everything
// the client sends on one connection (length-prefixed frames, or anything else), served by a
// fresh mouse on a socket pair while a helper takes whatever the server answers. "delay" is
// held at 0 so that no input can make the run wait.
#include "VirtualMouseModel.h"
#include "VirtualMouseServer.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Sends `data` and reads the answers until the server hangs up.
void Client(int fd, const uint8_t* data, size_t size) {
    size_t sent = 0;
    bool writing = true;
    char answers[65536];
    for (;;) {
        if (writing && sent == size) {
            ::shutdown(fd, SHUT_WR);
            writing = false;
        }
        pollfd entry{fd, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
        if (::poll(&entry, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (writing && (entry.revents & POLLOUT)) {
            const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                sent += static_cast<size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                writing = false; // the server hung up on us
        }
        if (entry.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(fd, answers, sizeof answers, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        std::abort();
    zrv::vmouse::VirtualMouseModel model;
    zrv::vmouse::VirtualMouseServer server(model);
    server.SetLongestDelay(0);
    std::thread client(Client, fds[0], data, size);
    server.ServeConnection(fds[1]); // closes fds[1]
    client.join();
    ::close(fds[0]);
    return 0;
}
