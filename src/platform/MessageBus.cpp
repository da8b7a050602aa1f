/*
 * Exchanges fixed-size frames with other programs over Unix stream sockets. Outgoing messages pass
 * through deliver, which reuses or opens a kept connection in outgoing_; incoming ones run from
 * acceptPending through readFrom to handleFrame, which calls the handler. Two loops can drive the
 * incoming side: Qt's event loop through the notifiers, and the poll loop in awaitReplyOn while a
 * send waits. Handlers can therefore run nested inside a send, and the handling flag and awaiting_
 * mark the connections that such nested calls must not read. Receiving needs a successful listen
 * first; sending works without it.
 */
#include "platform/MessageBus.h"

#include "common/DebugLog.h"
#include "platform/MessageFrame.h"
#include "platform/RuntimeDir.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zrv {
namespace {

// Enough for both programs and a few tools. Beyond it, the connection quiet the longest gives
// way; when all are in the middle of a frame, the newcomer is refused, not queued.
constexpr size_t MaxIncomingConnections = 16;

// A socket address that may be used only while valid is true; MakeAddress leaves it false for a
// path that cannot be represented.
struct Address {
    sockaddr_un addr{};
    bool valid = false;
};

Address MakeAddress(const std::filesystem::path& path) {
    Address result;
    result.addr.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The path must fit together with its terminating zero. With the 108 bytes of sun_path on
    // Linux, 107 characters are accepted and 108 are refused rather than cut, since a cut path
    // would name another socket.
    if (text.empty() || text.size() >= sizeof(result.addr.sun_path))
        return result;
    std::memcpy(result.addr.sun_path, text.c_str(), text.size() + 1);
    result.valid = true;
    return result;
}

// The kernel's record of who is at the other end of a local socket, taken when it connected
// or listened; it cannot be forged by the peer.
bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) {
        DebugLog("message bus: no peer credentials: %s", std::strerror(errno));
        return false;
    }
    // The effective user decides, on both sides: connectTo checks the listener and acceptPending
    // checks the caller. Credentials that cannot be read count as a refusal.
    if (cred.uid != geteuid()) {
        DebugLog("message bus: refused peer of uid %u (pid %d)", static_cast<unsigned>(cred.uid),
                 static_cast<int>(cred.pid));
        return false;
    }
    return true;
}

bool WriteFrame(int fd, const MessageFrame& frame) {
    std::array<uint8_t, FrameSize> bytes{};
    EncodeFrame(frame, bytes);
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process, and MSG_DONTWAIT makes a full socket buffer fail at once. A partly written frame
    // also counts as failure, because the receiver could no longer find the start of the next one.
    const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return written == static_cast<ssize_t>(bytes.size());
}

// A lasting outgoing connection is usable while the receiver has neither closed it nor
// written anything unasked (a receiver only writes replies, and only while we wait).
bool StillUsable(int fd) {
    // The zero timeout makes this a mere look. poll reports a hang-up even though only POLLIN is
    // asked for, so a result of 0 means neither data nor closing; an error of poll also counts as
    // unusable.
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) == 0;
}

// Rounds up, so 0 is returned only once the deadline has been reached: 0.3 ms left gives 1.
// Rounding down would report a timeout too early.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

// State of one accepted connection, owned by connections_ through a unique_ptr. References to it
// therefore stay valid while other entries are added to or removed from the map, which handleFrame
// relies on during the handler.
struct MessageBus::Connection {
    using Clock = std::chrono::steady_clock;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<uint8_t, FrameSize> buffer{};
    // Bytes of the current frame received so far. It stays below FrameSize between reads, because
    // a full buffer is either handled or gets the connection dropped; a read thus always has room.
    size_t filled = 0;
    bool handling = false; // its message is being handled; not read again until done
    // Set while a frame is awaited (from connecting, or from a frame's first byte): the frame
    // must be complete by then.
    std::optional<Clock::time_point> frameDeadline;
    // Ranks idle connections for dropQuietestConnection; it starts at the time of accepting and
    // moves on with each valid frame.
    Clock::time_point lastFrame = Clock::now();
};

MessageBus::MessageBus(std::string ownClass, std::filesystem::path runtimeFolder, QObject* parent)
    : QObject(parent), ownClass_(std::move(ownClass)), folder_(std::move(runtimeFolder)) {
    if (folder_.empty()) {
        std::string error;
        folder_ = RuntimeDir(&error);
        if (folder_.empty())
            DebugLog("message bus: no runtime folder: %s", error.c_str());
    }
}

MessageBus::~MessageBus() {
    for (const auto& [peer, fd] : outgoing_)
        close(fd);
    // Each notifier goes before its descriptor is closed, so that Qt never watches a closed or
    // reused number.
    for (auto& [fd, connection] : connections_) {
        connection->notifier.reset();
        close(fd);
    }
    // Only a bus that listens itself removes the socket file. One whose listen failed must leave
    // it, as the file may belong to a running program.
    if (listenFd_ >= 0) {
        delete listenNotifier_;
        close(listenFd_);
        unlink(socketPath(ownClass_).c_str());
    }
}

std::filesystem::path MessageBus::socketPath(const std::string& className) const {
    if (folder_.empty())
        return {};
    return folder_ / className;
}

bool MessageBus::listen() {
    if (listenFd_ >= 0)
        return true;
    const std::filesystem::path path = socketPath(ownClass_);
    const Address address = MakeAddress(path);
    if (!address.valid) {
        DebugLog("message bus: no usable socket path for %s", ownClass_.c_str());
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    auto bindAddress = [&] {
        return bind(fd, reinterpret_cast<const sockaddr*>(&address.addr), sizeof address.addr);
    };
    int result = bindAddress();
    // An existing socket file blocks bind even when its owner is gone. A trial connection tells
    // the cases apart: if somebody accepts it, the file stays and listen fails; otherwise the file
    // is removed and bind is tried once more.
    if (result != 0 && errno == EADDRINUSE && !isRunning(ownClass_)) {
        unlink(path.c_str()); // left behind by a program that ended without cleaning up
        result = bindAddress();
    }
    // The mode is set between bind and listen: until listen is called, connection attempts are
    // refused, so no peer gets in under the wider default mode.
    if (result != 0 || chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        DebugLog("message bus: cannot listen on %s: %s", path.c_str(), std::strerror(errno));
        close(fd);
        return false;
    }
    listenFd_ = fd;
    listenNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    // One timer for all deadlines, armed only while a frame is awaited: no wake-ups while the
    // programs are quiet.
    deadlineTimer_ = new QTimer(this);
    deadlineTimer_->setSingleShot(true);
    connect(deadlineTimer_, &QTimer::timeout, this, [this] { dropLateConnections(); });
    return true;
}

// Returns a new non-blocking descriptor that the caller must close or keep, or -1. It does not
// touch outgoing_, so isRunning and nested sends can use it without disturbing the kept
// connection.
int MessageBus::connectTo(const std::string& peerClass) const {
    const Address address = MakeAddress(socketPath(peerClass));
    if (!address.valid)
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.addr), sizeof address.addr) != 0) {
        // No socket file, or a file with no listener, just means that the program is not running,
        // so neither is logged.
        if (errno != ENOENT && errno != ECONNREFUSED)
            DebugLog("message bus: cannot reach %s: %s", peerClass.c_str(), std::strerror(errno));
        close(fd);
        return -1;
    }
    if (!PeerIsThisUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool MessageBus::isRunning(const std::string& peerClass) const {
    // The probe sends nothing. The other side sees a connection that closes with no bytes in its
    // buffer, and readFrom drops it without a log entry.
    const int fd = connectTo(peerClass);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Gives the kept connection to the peer, replacing it when the receiver has closed it, for example
// after a restart. The descriptor remains owned by outgoing_; -1 means that no connection could be
// made, and nothing is stored then.
int MessageBus::outgoingConnection(const std::string& peerClass) {
    if (const auto it = outgoing_.find(peerClass); it != outgoing_.end()) {
        // A connection on which an outer send waits may already hold its answer.
        if (awaiting_.count(it->second) != 0 || StillUsable(it->second))
            return it->second;
        closeOutgoing(peerClass);
    }
    const int fd = connectTo(peerClass);
    if (fd >= 0)
        outgoing_[peerClass] = fd;
    return fd;
}

void MessageBus::closeOutgoing(const std::string& peerClass) {
    if (const auto it = outgoing_.find(peerClass); it != outgoing_.end()) {
        close(it->second);
        outgoing_.erase(it);
    }
}

bool MessageBus::deliver(const std::string& peerClass, const MessageFrame& frame) {
    const int fd = outgoingConnection(peerClass);
    if (fd < 0)
        return false;
    if (WriteFrame(fd, frame))
        return true;
    // A failed write may have left part of a frame in the stream, so the connection is given up
    // and the next message opens a fresh one. The message itself is not retried.
    DebugLog("message bus: %s does not take messages: %s", peerClass.c_str(), std::strerror(errno));
    if (awaiting_.count(fd) == 0) // otherwise the waiting send notices and closes it
        closeOutgoing(peerClass);
    return false;
}

bool MessageBus::post(const std::string& peerClass, uint32_t message, int64_t wParam,
                      int64_t lParam) {
    // Success means that the whole frame was handed to the socket; whether the receiver accepts or
    // handles it is not reported back.
    return deliver(peerClass, {FrameKind::Post, message, wParam, lParam});
}

std::optional<int64_t> MessageBus::send(const std::string& peerClass, uint32_t message,
                                        int64_t wParam, int64_t lParam) {
    const MessageFrame frame{FrameKind::Send, message, wParam, lParam};
    const auto kept = outgoing_.find(peerClass);
    if (kept != outgoing_.end() && awaiting_.count(kept->second) != 0) {
        // A send from inside a handler while an outer send to the same program still waits
        // on the kept connection: the receiver reads that connection only after its current
        // message, so this one takes a connection of its own.
        const int fd = connectTo(peerClass);
        if (fd < 0)
            return std::nullopt;
        std::optional<int64_t> result;
        if (WriteFrame(fd, frame))
            result = awaitReply(fd);
        close(fd);
        return result;
    }
    if (!deliver(peerClass, frame))
        return std::nullopt;
    // deliver may just have replaced the connection, so the descriptor is looked up after it, not
    // before.
    const int fd = outgoing_.at(peerClass);
    std::optional<int64_t> result = awaitReply(fd);
    if (!result) {
        // A late answer must not be taken for the answer of a later send.
        if (const auto it = outgoing_.find(peerClass); it != outgoing_.end() && it->second == fd)
            closeOutgoing(peerClass);
    }
    return result;
}

std::optional<int64_t> MessageBus::awaitReply(int fd) {
    // While the descriptor is listed here, a post from a nested handler may still write to it, but
    // a nested send takes another connection and a failed write does not close it under the
    // waiting loop.
    awaiting_.insert(fd);
    const std::optional<int64_t> result = awaitReplyOn(fd);
    awaiting_.erase(fd);
    return result;
}

std::optional<int64_t> MessageBus::awaitReplyOn(int fd) {
    // One deadline covers the whole wait, including the time spent in handlers run by
    // serveIncoming. Partial answers and incoming traffic do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + sendTimeout_;
    std::array<uint8_t, FrameSize> buffer{};
    size_t filled = 0;
    for (;;) {
        dropLateConnections();
        const int waitMs = RemainingMs(deadline);
        if (waitMs == 0) {
            DebugLog("message bus: no answer within %lld ms",
                     static_cast<long long>(sendTimeout_.count()));
            return std::nullopt;
        }
        // The list is rebuilt each round because serving can accept or drop connections. The
        // awaited descriptor always comes first; connections whose handler is running further up
        // the stack are left out, so their next message waits its turn.
        std::vector<pollfd> entries{{fd, POLLIN, 0}};
        if (listenFd_ >= 0)
            entries.push_back({listenFd_, POLLIN, 0});
        for (const auto& [incomingFd, connection] : connections_)
            if (!connection->handling)
                entries.push_back({incomingFd, POLLIN, 0});
        // Connections that stall inside a frame are closed while we wait, too.
        int pollMs = waitMs;
        // The wait ends at the nearer of the two deadlines. With 4000 ms left for the answer and
        // 300 ms for a stalled frame, poll sleeps 300 ms, and the next round drops the stalled
        // connection.
        if (const auto next = nextDeadline())
            pollMs = std::min(pollMs, std::max(RemainingMs(*next), 1));
        if (poll(entries.data(), entries.size(), pollMs) < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        // The answer is looked at before incoming messages are served, so a complete one returns
        // at once and leaves those to the event loop.
        if (entries[0].revents != 0) {
            const ssize_t got = recv(fd, buffer.data() + filled, buffer.size() - filled, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                DebugLog("message bus: receiver closed without an answer");
                return std::nullopt;
            }
            // An answer may arrive in pieces: after 20 of 32 bytes the frame is Incomplete and the
            // loop goes on, reading the other 12 behind them.
            filled += got > 0 ? static_cast<size_t>(got) : 0;
            MessageFrame reply;
            std::string reason;
            const FrameCheck check = DecodeFrame({buffer.data(), filled}, reply, reason);
            if (check == FrameCheck::Valid && reply.kind == FrameKind::Reply)
                return reply.lParam;
            if (check != FrameCheck::Incomplete) {
                DebugLog("message bus: bad answer dropped: %s",
                         reason.empty() ? "not a reply" : reason.c_str());
                return std::nullopt;
            }
        }
        // The awaited connection is no accepted one, so it is taken out before the rest is served.
        entries.erase(entries.begin());
        serveIncoming(entries);
    }
}

void MessageBus::serveIncoming(const std::vector<pollfd>& ready) {
    // Serving one entry can close the connection of a later one. readFrom looks the descriptor up
    // again and ignores it if it is gone.
    for (const pollfd& entry : ready) {
        if (entry.revents == 0)
            continue;
        if (entry.fd == listenFd_)
            acceptPending();
        else
            readFrom(entry.fd);
    }
}

void MessageBus::acceptPending() {
    // Takes all waiting connections in one go and ends when accept4 fails, which on this
    // non-blocking socket includes the case that none is left.
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (!PeerIsThisUser(fd)) {
            close(fd);
            continue;
        }
        if (connections_.size() >= MaxIncomingConnections && !dropQuietestConnection()) {
            DebugLog("message bus: too many connections, one refused");
            close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        // The deadline runs from accepting, so a peer that connects and stays silent does not hold
        // a slot. It also keeps a newcomer from being chosen by dropQuietestConnection before its
        // first frame.
        connection->frameDeadline = Connection::Clock::now() + FrameDeliveryTime;
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(connection->notifier.get(), &QSocketNotifier::activated, this,
                [this, fd] { readFrom(fd); });
        connections_[fd] = std::move(connection);
        armDeadlineTimer();
    }
}

void MessageBus::readFrom(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end() || it->second->handling)
        return;
    Connection& connection = *it->second;
    // Reads no further than the end of the current frame. If two frames are waiting, the second
    // stays in the socket until the next call, after the first has been handled.
    const ssize_t got = recv(fd, connection.buffer.data() + connection.filled,
                             connection.buffer.size() - connection.filled, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        if (connection.filled != 0)
            DebugLog("message bus: connection closed inside a frame");
        dropConnection(fd);
        return;
    }
    // Later frames start their deadline at their first byte. Further pieces do not move it, so a
    // peer sending one byte at a time still has to finish within FrameDeliveryTime.
    if (connection.filled == 0 && !connection.frameDeadline) {
        connection.frameDeadline = Connection::Clock::now() + FrameDeliveryTime;
        armDeadlineTimer();
    }
    connection.filled += static_cast<size_t>(got);
    MessageFrame frame;
    std::string reason;
    switch (DecodeFrame({connection.buffer.data(), connection.filled}, frame, reason)) {
    case FrameCheck::Incomplete:
        return;
    case FrameCheck::Rejected:
        DebugLog("message bus: frame dropped: %s", reason.c_str());
        dropConnection(fd);
        return;
    case FrameCheck::Valid:
        if (frame.kind == FrameKind::Reply) {
            DebugLog("message bus: frame dropped: answer nobody asked for");
            dropConnection(fd);
            return;
        }
        // The buffer and deadline are cleared before the handler runs. A handler that outlasts the
        // deadline thus does not get its own connection dropped as late.
        connection.filled = 0;
        connection.frameDeadline.reset();
        connection.lastFrame = Connection::Clock::now();
        handleFrame(fd, frame);
        return;
    }
}

void MessageBus::handleFrame(int fd, const MessageFrame& frame) {
    Connection& connection = *connections_.at(fd);
    connection.handling = true;
    // The notifier is switched off as well as the flag set: otherwise an event loop run inside the
    // handler would keep being woken for data that readFrom refuses to take.
    connection.notifier->setEnabled(false);
    const int64_t result = handler_ ? handler_(frame.message, frame.wParam, frame.lParam) : 0;
    // Nested sends inside the handler skip this connection, so it is still here.
    connection.handling = false;
    connection.notifier->setEnabled(true);
    // A Post gets no answer. For a Send, the result travels in lParam, and is 0 when no handler is
    // set.
    if (frame.kind == FrameKind::Send &&
        !WriteFrame(fd, {FrameKind::Reply, frame.message, 0, result}))
        DebugLog("message bus: the sender no longer waits for its answer");
}

void MessageBus::dropConnection(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    it->second->notifier.reset();
    close(fd);
    connections_.erase(it);
}

bool MessageBus::dropQuietestConnection() {
    // Connections being handled or inside a frame are passed over. With 16 connections of which 3
    // are busy, the one with the oldest lastFrame among the other 13 is closed.
    const Connection* quietest = nullptr;
    for (const auto& [fd, connection] : connections_) {
        if (connection->handling || connection->frameDeadline)
            continue;
        if (!quietest || connection->lastFrame < quietest->lastFrame)
            quietest = connection.get();
    }
    if (!quietest)
        return false;
    DebugLog("message bus: too many connections, the one quiet the longest is closed");
    dropConnection(quietest->fd);
    return true;
}

void MessageBus::dropLateConnections() {
    const auto now = Connection::Clock::now();
    // Descriptors are collected first, because dropConnection erases from the map that the loop
    // walks through.
    std::vector<int> late;
    for (const auto& [fd, connection] : connections_)
        if (connection->frameDeadline && *connection->frameDeadline <= now)
            late.push_back(fd);
    for (const int fd : late) {
        DebugLog("message bus: no whole frame within %lld ms, connection closed",
                 static_cast<long long>(FrameDeliveryTime.count()));
        dropConnection(fd);
    }
    armDeadlineTimer();
}

std::optional<std::chrono::steady_clock::time_point> MessageBus::nextDeadline() const {
    std::optional<Connection::Clock::time_point> next;
    for (const auto& [fd, connection] : connections_)
        if (connection->frameDeadline && (!next || *connection->frameDeadline < *next))
            next = connection->frameDeadline;
    return next;
}

// Must run after each change that sets or clears a deadline for the timer to match; a timer left
// armed too early does no harm, as dropLateConnections checks the times and arms it anew. Before
// listen there is no timer and nothing to do.
void MessageBus::armDeadlineTimer() {
    if (!deadlineTimer_)
        return;
    const auto next = nextDeadline();
    if (!next) {
        deadlineTimer_->stop();
        return;
    }
    deadlineTimer_->start(std::max(RemainingMs(*next), 1));
}

} // namespace zrv
