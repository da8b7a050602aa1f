#include "device/VirtualMouseSocket.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zrv::vmouse {

namespace {

bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string& error) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        error = "cannot inspect " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 0077) != 0) {
        error = folder.string() + " is not a private folder of this user";
        return false;
    }
    return true;
}

// A local socket connects at once or, when the server's queue of waiting connections is
// full (a server that stopped accepting), not at all: the attempt is repeated until the
// time is up. 0 or an errno value; ETIMEDOUT when the queue stayed full.
int ConnectWithin(int fd, const sockaddr_un& address, int timeoutMs) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return 0;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return errno;
        }
        if (timeoutMs > 0 && std::chrono::steady_clock::now() >= deadline) {
            return ETIMEDOUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

std::filesystem::path PrivateRuntimeFolder(std::string& error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path folder;
    if (runtime != nullptr && *runtime != '\0') {
        folder = std::filesystem::path(runtime) / "zrv";
    } else {
        folder = "/tmp/zrv-" + std::to_string(::getuid());
    }
    if (!EnsurePrivateFolder(folder, error)) {
        return {};
    }
    return folder;
}

std::filesystem::path SocketPath(std::string& error) {
    const char* configured = std::getenv("ZRV_VIRTUAL_MOUSE_SOCKET");
    if (configured != nullptr && *configured != '\0') {
        return configured;
    }
    const std::filesystem::path folder = PrivateRuntimeFolder(error);
    return folder.empty() ? folder : folder / "virtual-mouse";
}

int Connect(const std::filesystem::path& socketPath, int receiveTimeoutMs, int& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (const int failure = ConnectWithin(fd, address, receiveTimeoutMs)) {
        error = failure;
        ::close(fd);
        return -1;
    }
    // The connection's users block in their reads (within their own time limits).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The socket path may come from the environment: only talk to a server of our own user.
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 ||
        peer.uid != ::getuid()) {
        error = EACCES;
        ::close(fd);
        return -1;
    }
    if (receiveTimeoutMs > 0) {
        timeval timeout{receiveTimeoutMs / 1000, (receiveTimeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    error = 0;
    return fd;
}

} // namespace zrv::vmouse
