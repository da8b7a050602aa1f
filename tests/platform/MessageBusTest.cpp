// The message bus between the programs, with the other program as a real process.
#include "platform/MessageBus.h"
#include "QtTestSupport.h"
#include "ScopedEnv.h"
#include "common/Messages.h"
#include "platform/MessageFrame.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace zrv {
namespace {

using namespace std::chrono_literals;

// One message as a handler saw it; the defaulted equality lets a test compare a whole log, order
// and count included, in one check.
struct Received {
    uint32_t message;
    int64_t wParam;
    int64_t lParam;
    bool operator==(const Received&) const = default;
};

// The other program, started as its own process.
class Peer {
public:
    // Returns only after the "ready" line, so the peer is already listening when a test sends its
    // first message. Reading that line here also keeps it out of what finish() returns.
    Peer(const std::filesystem::path& folder, const std::string& className,
         const QStringList& extra = {}) {
        process_.start(ZRV_BUS_PEER, QStringList{"--class", QString::fromStdString(className),
                                                 "--folder", QString::fromStdString(folder)} +
                                         extra);
        EXPECT_TRUE(process_.waitForStarted());
        EXPECT_TRUE(process_.waitForReadyRead(10000));
        EXPECT_EQ(process_.readLine().trimmed(), "ready");
    }
    // Covers tests that leave early through a failed ASSERT; after finish() the process has
    // normally ended and there is nothing to do.
    ~Peer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // Ends it through the bus and returns every line it printed.
    QStringList finish(MessageBus& bus, const std::string& className) {
        // The terminate message takes the same path as the test's earlier messages and comes after
        // them, so the peer prints those before it quits.
        bus.post(className, MSG_CFG_TERMINATE, 0, 0);
        EXPECT_TRUE(process_.waitForFinished(10000));
        QStringList lines =
            QString::fromUtf8(process_.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeLast(); // the terminate message itself
        return lines;
    }

private:
    QProcess process_;
};

// Each test gets its own folder for the sockets. The folder is a fixture member, so it outlives
// the buses and peers that tests hold as local variables.
class MessageBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_EQ(mkdir(folder().c_str(), 0700), 0);
    }
    std::filesystem::path folder() const { return temp.path() / "zrv"; }

    // This test's own program, as the monitor.
    std::unique_ptr<MessageBus> ownBus(std::vector<Received>* log = nullptr) {
        // The bus can send at once but receives nothing until the test calls listen(). A log
        // passed in must outlive the bus, because the handler keeps the pointer.
        auto bus = std::make_unique<MessageBus>(MonitorWindowClass, folder());
        bus->setHandler([log](uint32_t message, int64_t wParam, int64_t lParam) -> int64_t {
            if (log != nullptr)
                log->push_back({message, wParam, lParam});
            // Differs from the peer's wParam + lParam + 1, so a result shows which side produced
            // it: for (1, 3) this handler gives 501, the peer would give 5.
            return 500 + wParam;
        });
        return bus;
    }

    TempFolder temp;
};

TEST_F(MessageBusTest, SendReturnsTheReceiversResult) {
    Peer peer(folder(), ConfigWindowClass);
    auto bus = ownBus();
    EXPECT_TRUE(bus->isRunning(ConfigWindowClass));
    // The last row has a negative wParam and an lParam beyond 32 bits, so a value cut short or
    // stripped of its sign on the way would change the sum or the printed line.
    const std::vector<std::tuple<uint32_t, int64_t, int64_t>> cases = {
        {MSG_CFG_SELECT_PROFILE, 4, 0},
        {MSG_CFG_RESERVED, 0, 0},
        {MSG_MON_RELOAD_LANGUAGE, -3, 0x7FFFFFFF00000000},
    };
    for (const auto& [message, wParam, lParam] : cases)
        EXPECT_EQ(bus->send(ConfigWindowClass, message, wParam, lParam), wParam + lParam + 1);
    EXPECT_EQ(peer.finish(*bus, ConfigWindowClass),
              (QStringList{"7040 4 0", "7038 0 0", "7037 -3 9223372032559808512"}));
}

TEST_F(MessageBusTest, PostsArriveInOrderWithoutWaiting) {
    Peer peer(folder(), ConfigWindowClass);
    auto bus = ownBus();
    QStringList expected;
    for (int level = 0; level < 20; ++level) {
        // Two message numbers alternate while the level counts up from 0 to 19, so a lost,
        // repeated, merged or reordered post changes the list compared at the end.
        const uint32_t message = level % 2 == 0 ? MSG_CFG_DPI_INDEX : MSG_CFG_LIGHT_MODE;
        EXPECT_TRUE(bus->post(ConfigWindowClass, message, level, 0));
        expected << QString("%1 %2 0").arg(message).arg(level);
    }
    EXPECT_TRUE(bus->post(ConfigWindowClass, MSG_CFG_REPORT_RATE, 4, 0));
    expected << "7043 4 0";
    EXPECT_EQ(peer.finish(*bus, ConfigWindowClass), expected);
}

// The peer's handler sends back to this program before it answers. This test has one thread, so
// the waiting send() must itself run the handler here; otherwise both sides would wait for each
// other.
TEST_F(MessageBusTest, NestedSendIsHandledBeforeTheOuterSendReturns) {
    std::vector<Received> log;
    auto bus = ownBus(&log);
    // Has to come before the send, since the peer's nested message needs a socket to connect to.
    ASSERT_TRUE(bus->listen());
    Peer peer(folder(), ConfigWindowClass, {"--nested-to", MonitorWindowClass});
    const auto result = bus->send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, 3, 0);
    // The outer answer is 3 + 0 + 1 = 4; the nested one is 500 + 1 = 501, which only the peer sees
    // and prints.
    EXPECT_EQ(result, 4);
    EXPECT_EQ(log, (std::vector<Received>{{MSG_MON_RELOAD_PROFILES, 1, 3}}));
    EXPECT_EQ(peer.finish(*bus, ConfigWindowClass), (QStringList{"7040 3 0", "nested 501"}));
}

// Goes one level deeper: send 7040 to the peer, its nested reload back to this handler, then 7042
// to the peer, which is still inside its own nested send.
TEST_F(MessageBusTest, HandlerMaySendToTheProgramWhoseSendItServes) {
    auto bus = ownBus();
    std::optional<int64_t> innerResult;
    // Replaces the handler from ownBus(), since this one must send through the bus itself.
    bus->setHandler([&](uint32_t message, int64_t, int64_t) -> int64_t {
        if (message == MSG_MON_RELOAD_PROFILES)
            innerResult = bus->send(ConfigWindowClass, MSG_CFG_DPI_INDEX, 7, 0);
        return 0;
    });
    ASSERT_TRUE(bus->listen());
    Peer peer(folder(), ConfigWindowClass, {"--nested-to", MonitorWindowClass});
    EXPECT_EQ(bus->send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, 1, 0), 2);
    // The innermost answer is 7 + 0 + 1 = 8. The handler then returns 0, which the peer prints as
    // "nested 0", and the outer send ends with 1 + 0 + 1 = 2.
    EXPECT_EQ(innerResult, 8);
    EXPECT_EQ(peer.finish(*bus, ConfigWindowClass),
              (QStringList{"7040 1 0", "7042 7 0", "nested 0"}));
}

TEST_F(MessageBusTest, SendGivesUpOnAReceiverThatDoesNotAnswer) {
    Peer peer(folder(), ConfigWindowClass, {"--slow-first", "1000"});
    auto bus = ownBus();
    // Well below the peer's one second delay, so the first send runs out of time while the peer is
    // still asleep.
    bus->setSendTimeout(200ms);
    EXPECT_EQ(bus->send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, 1, 0), std::nullopt);
    // The late answer to the first send must not be taken for the answer to the next one.
    bus->setSendTimeout(MessageBus::DefaultSendTimeout);
    // The two answers differ on purpose: the late one is 1 + 0 + 1 = 2, the right one 2 + 0 + 1 =
    // 3. This send also has to wait out the rest of the peer's sleep.
    EXPECT_EQ(bus->send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, 2, 0), 3);
    peer.finish(*bus, ConfigWindowClass);
}

TEST_F(MessageBusTest, MissingReceiverMakesEverythingANoOp) {
    auto bus = ownBus();
    EXPECT_FALSE(bus->isRunning(ConfigWindowClass));
    EXPECT_EQ(bus->send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, 1, 0), std::nullopt);
    EXPECT_FALSE(bus->post(ConfigWindowClass, MSG_CFG_TERMINATE, 0, 0));

    // A receiver that has ended leaves the same situation, also for a kept connection.
    {
        Peer peer(folder(), ConfigWindowClass);
        // Gives the bus a working connection to the peer first, so the checks after the block meet
        // a receiver that was there and went away, not one that never existed.
        EXPECT_TRUE(bus->post(ConfigWindowClass, MSG_CFG_DPI_INDEX, 1, 0));
        peer.finish(*bus, ConfigWindowClass);
    }
    EXPECT_EQ(bus->send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, 1, 0), std::nullopt);
    EXPECT_FALSE(bus->post(ConfigWindowClass, MSG_CFG_DPI_INDEX, 2, 0));
}

TEST_F(MessageBusTest, ListensOverALeftOverSocketButNotOverALiveOne) {
    { // a socket file left behind by a program that crashed
        // bind() creates the socket file and close() does not remove it, so the path exists but
        // nobody accepts connections there.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder() / MonitorWindowClass).string();
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    auto first = ownBus();
    EXPECT_TRUE(first->listen());
    // The first bus is still alive at the same path, so this one must be turned away instead of
    // taking the path over.
    auto second = ownBus();
    EXPECT_FALSE(second->listen());
}

// Raw bytes from a client in this process; the bus under test runs in the same thread.
class RawClient {
public:
    explicit RawClient(const std::filesystem::path& socketPath) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        // Connecting needs only the listening socket's queue, so it succeeds before the bus, which
        // shares this thread, has had a chance to accept.
        EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~RawClient() { close(fd_); }
    void write(const std::vector<uint8_t>& bytes) {
        EXPECT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Whether the bus has closed this connection (it sends nothing before closing).
    bool closedByPeer() {
        // A zero timeout keeps this from blocking; the bus can close the connection only when the
        // event loop runs between two calls.
        pollfd entry{fd_, POLLIN, 0};
        if (poll(&entry, 1, 0) != 1)
            return false;
        char byte = 0;
        const ssize_t got = recv(fd_, &byte, 1, MSG_DONTWAIT);
        // A plain close reads as 0, while a close with unread bytes left on the bus's side can
        // show up as ECONNRESET. Both count as closed.
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }

private:
    int fd_ = -1;
};

std::vector<uint8_t> Frame(FrameKind kind, uint32_t message, int64_t wParam = 0) {
    std::array<uint8_t, FrameSize> bytes{};
    EncodeFrame({kind, message, wParam, 0}, bytes);
    return {bytes.begin(), bytes.end()};
}

// Works on its own copy, so the valid frame can be reused for the next case; at() throws if the
// offset lies outside the frame.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, uint8_t value) {
    bytes.at(offset) = value;
    return bytes;
}

TEST_F(MessageBusTest, MalformedFramesAreDroppedAndTheConnectionClosed) {
    std::vector<Received> log;
    auto bus = ownBus(&log);
    ASSERT_TRUE(bus->listen());
    const auto valid = Frame(FrameKind::Send, MSG_CFG_SELECT_PROFILE, 2);
    // Most rows spoil one thing in an otherwise valid frame, so a refusal can be traced to it. The
    // offsets follow the frame layout (size at 0, magic at 4, version at 8, kind at 10) and must
    // change with it.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"oversized", Patched(valid, 1, 0x10)},
        {"size too small", Patched(valid, 0, 8)},
        {"wrong magic", Patched(valid, 4, 'X')},
        {"wrong version", Patched(valid, 8, 9)},
        {"unknown kind", Patched(valid, 10, 7)},
        {"unknown message", Frame(FrameKind::Post, 0x1234)},
        {"internal message from outside", Frame(FrameKind::Post, MSG_MON_DEVICE_EVENT, 3)},
        {"answer nobody asked for", Frame(FrameKind::Reply, MSG_CFG_SELECT_PROFILE)},
        {"text", std::vector<uint8_t>(FrameSize, 'A')},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Every case needs a new connection, because the bus closes the one that carried the bad
        // frame.
        RawClient client(folder() / MonitorWindowClass);
        client.write(bytes);
        EXPECT_TRUE(PumpUntil([&] { return client.closedByPeer(); }));
    }
    { // half a frame, then the sender goes away
        RawClient client(folder() / MonitorWindowClass);
        client.write({valid.begin(), valid.begin() + 12});
    }
    // The event loop has not run since the half frame was written, so the bus can meet it only
    // during the wait below; the exact log comparison there covers it too.
    EXPECT_TRUE(log.empty());

    // The bus still serves well-formed messages afterwards.
    RawClient client(folder() / MonitorWindowClass);
    client.write(Frame(FrameKind::Post, MSG_CFG_DPI_INDEX, 5));
    EXPECT_TRUE(PumpUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<Received>{{MSG_CFG_DPI_INDEX, 5, 0}}));
}

TEST_F(MessageBusTest, PeerOfAnotherUserIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "running a peer under another user needs root";
    std::vector<Received> log;
    auto bus = ownBus(&log);
    ASSERT_TRUE(bus->listen());
    // Open the way for the other user, as a careless set-up might: only the peer check
    // stands between that user and the program now.
    const std::filesystem::path socketPath = folder() / MonitorWindowClass;
    // This must follow listen(), which creates the socket file. The folders need the execute bit
    // to be passed through, and connecting needs write permission on the socket.
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder().c_str(), 0755), 0);
    ASSERT_EQ(chmod(socketPath.c_str(), 0666), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user ID is dropped, the process no longer has the right
        // to change its group. The child leaves through _exit so that it runs none of the parent's
        // destructors or test reporting.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(10);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(11);
        std::array<uint8_t, FrameSize> bytes{};
        EncodeFrame({FrameKind::Send, MSG_CFG_SELECT_PROFILE, 1, 0}, bytes);
        // The bus may hang up as soon as it has seen who connected, before the frame is sent.
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != FrameSize)
            _exit(errno == EPIPE || errno == ECONNRESET ? 0 : 12);
        // Refused: the connection is closed without an answer.
        char reply[FrameSize];
        const ssize_t got = recv(fd, reply, sizeof reply, 0);
        // Each way to fail has its own exit code: 10 for changing user, 11 for connecting, 12 for
        // sending, 13 for getting an answer or another error. Zero means refused.
        _exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 13);
    }
    int status = -1;
    // WNOHANG keeps the event loop turning; a blocking wait would stop the bus that the child is
    // waiting for.
    EXPECT_TRUE(PumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
    // If the wait ran out, status is still -1, which does not count as a normal exit, so this
    // check fails as well.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace zrv
