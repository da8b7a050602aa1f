// Messages between the two programs: each program listens on a local socket named by its
// window class in the private runtime folder; the other program posts to it (no waiting)
// or sends (waits for the result, while it keeps handling messages that arrive meanwhile).
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;
struct pollfd;

namespace zrv {

struct MessageFrame;

class MessageBus : public QObject {
    Q_OBJECT
public:
    // Called on the thread that owns the bus for each accepted message; the result goes
    // back to a waiting sender.
    using Handler = std::function<int64_t(uint32_t message, int64_t wParam, int64_t lParam)>;

    static constexpr std::chrono::milliseconds DefaultSendTimeout{5000};
    // An accepted connection must deliver each frame, and its first one, within this time of
    // connecting or of the frame's first byte; otherwise it is closed. Connections that stay
    // quiet between whole frames (a program's lasting connection) are kept.
    static constexpr std::chrono::milliseconds FrameDeliveryTime{1000};

    // `runtimeFolder` empty: the private runtime folder of the user.
    explicit MessageBus(std::string ownClass, std::filesystem::path runtimeFolder = {},
                        QObject* parent = nullptr);
    ~MessageBus() override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void setSendTimeout(std::chrono::milliseconds timeout) { sendTimeout_ = timeout; }

    // Starts receiving under the own class name. False when the folder is unusable or another
    // live process already listens under that name.
    bool listen();
    bool isListening() const { return listenFd_ >= 0; }

    // Whether a program of that class runs and listens (the owner checked to be this user).
    bool isRunning(const std::string& peerClass) const;

    // Delivers the message and waits until the receiver has handled it. Messages sent to this
    // program meanwhile are handled before the call returns. Empty result when the receiver
    // does not run, refuses, or has not answered within the send timeout.
    std::optional<int64_t> send(const std::string& peerClass, uint32_t message, int64_t wParam,
                                int64_t lParam);

    // Delivers the message without waiting. False when the receiver does not run.
    bool post(const std::string& peerClass, uint32_t message, int64_t wParam, int64_t lParam);

private:
    struct Connection;

    std::filesystem::path socketPath(const std::string& className) const;
    int connectTo(const std::string& peerClass) const;
    int outgoingConnection(const std::string& peerClass);
    void closeOutgoing(const std::string& peerClass);
    bool deliver(const std::string& peerClass, const MessageFrame& frame);
    std::optional<int64_t> awaitReply(int fd);
    std::optional<int64_t> awaitReplyOn(int fd);
    void serveIncoming(const std::vector<struct pollfd>& ready);
    void acceptPending();
    void readFrom(int fd);
    void handleFrame(int fd, const MessageFrame& frame);
    void dropConnection(int fd);
    // Makes room for one more connection by closing the one quiet the longest between whole
    // frames; false when every connection is busy with a frame.
    bool dropQuietestConnection();
    void dropLateConnections();
    // The earliest frame deadline of the accepted connections, if any.
    std::optional<std::chrono::steady_clock::time_point> nextDeadline() const;
    void armDeadlineTimer();

    std::string ownClass_;
    std::filesystem::path folder_;
    Handler handler_;
    std::chrono::milliseconds sendTimeout_ = DefaultSendTimeout;
    int listenFd_ = -1;
    QSocketNotifier* listenNotifier_ = nullptr;
    QTimer* deadlineTimer_ = nullptr;
    std::map<int, std::unique_ptr<Connection>> connections_; // accepted, by descriptor
    // One lasting connection per receiver, so that messages arrive in the order they were
    // posted or sent.
    std::map<std::string, int> outgoing_;
    std::set<int> awaiting_; // outgoing connections on which a send waits for its answer
};

} // namespace zrv
