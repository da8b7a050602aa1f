#include "VirtualMouseServer.h"

#include "device/VirtualMouseProtocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zrv::vmouse {

namespace {

constexpr size_t MaxClients = 64;

int SendResult(int fd, uint32_t result) {
    return SendFrame(fd, FrameWriter(Message::Result).U32(result).Body());
}

bool IsLiveServer(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool live = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address),
                                              sizeof address) == 0;
    if (probe >= 0) {
        ::close(probe);
    }
    return live;
}

// Input reports and plug events go out without waiting: a reader that stops reading must not
// hold up the mouse and everyone else. Like a full hidraw queue, a reader whose socket is full
// misses the frame; a frame cut short would leave it out of step, so that reader is hung up.
void SendWithoutWaiting(int fd, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame;
    const auto length = static_cast<uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), body.begin(), body.end());
    const ssize_t sent = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent == static_cast<ssize_t>(frame.size()) ||
        (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
        return;
    }
    ::shutdown(fd, SHUT_RDWR);
}

bool PeerIsOurUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace

VirtualMouseServer::~VirtualMouseServer() {
    StopSaving();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
}

bool VirtualMouseServer::Listen(const std::filesystem::path& socketPath, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "socket path is empty or too long: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            error = path + " exists and is not a socket";
            return false;
        }
        if (IsLiveServer(address)) {
            error = "a virtual mouse is already serving " + path;
            return false;
        }
        ::unlink(path.c_str());
    }
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const mode_t oldMask = ::umask(0177);
    const bool bound = listenFd_ >= 0 && ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address),
                                                sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(listenFd_, 16) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        return false;
    }
    socketPath_ = socketPath;
    return true;
}

int VirtualMouseServer::Run() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before any client thread starts, so they inherit the mask and the signals
    // arrive only through the signalfd.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);
    saver_ = std::thread([this] { SaveWhenQuiet(); });
    for (;;) {
        pollfd waits[2] = {{listenFd_, POLLIN, 0}, {signalFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (waits[1].revents != 0) {
            break;
        }
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        if (!PeerIsOurUser(client) || !AddClient(client)) {
            ::close(client);
            continue;
        }
        std::thread([this, client] { ServeClient(client); }).detach();
    }
    ::close(signalFd);
    ::unlink(socketPath_.c_str());
    StopSaving();
    // Saved before the clients end too: EndClients may end the process outright when a client
    // thread is held up by a long "delay".
    SaveChangesNow();
    EndClients();
    SaveChangesNow();
    return 0;
}

void VirtualMouseServer::SaveChangesNow() {
    std::lock_guard lock(modelMutex_);
    if (const uint32_t error = model_.SaveChanges()) {
        std::fprintf(stderr, "zrv-virtual-mouse: cannot write the state file: %s\n",
                     std::strerror(static_cast<int>(error)));
    }
}

void VirtualMouseServer::NoteModelChanges() {
    if (!model_.HasUnsavedChanges()) {
        return;
    }
    std::lock_guard lock(saveMutex_);
    lastChange_ = std::chrono::steady_clock::now();
    if (!savePending_) {
        savePending_ = true;
        saveDue_.notify_all();
    }
}

void VirtualMouseServer::SaveWhenQuiet() {
    // Sleeps without a time-out while nothing is to be saved: no wake-ups of an idle mouse.
    std::unique_lock lock(saveMutex_);
    while (!saverStopping_) {
        if (!savePending_) {
            saveDue_.wait(lock);
            continue;
        }
        const auto due = lastChange_ + StateSaveQuietPeriod;
        if (std::chrono::steady_clock::now() < due) {
            saveDue_.wait_until(lock, due);
            continue;
        }
        savePending_ = false;
        lock.unlock();
        {
            std::lock_guard model(modelMutex_);
            model_.SaveChanges(); // a failure stays unsaved and is tried again at the end
        }
        lock.lock();
    }
}

void VirtualMouseServer::StopSaving() {
    {
        std::lock_guard lock(saveMutex_);
        saverStopping_ = true;
        saveDue_.notify_all();
    }
    if (saver_.joinable()) {
        saver_.join();
    }
}

void VirtualMouseServer::ServeConnection(int fd) {
    if (!AddClient(fd)) {
        ::close(fd);
        return;
    }
    ServeClient(fd);
}

bool VirtualMouseServer::AddClient(int fd) {
    std::lock_guard lock(clientsMutex_);
    if (clientFds_.size() >= MaxClients) {
        return false;
    }
    clientFds_.push_back(fd);
    return true;
}

void VirtualMouseServer::EndClients() {
    // The client threads use this server and its model, which end when Run returns: hang up
    // on every client and wait for the threads to finish.
    std::unique_lock lock(clientsMutex_);
    for (const int fd : clientFds_) {
        ::shutdown(fd, SHUT_RDWR);
    }
    if (!clientsDone_.wait_for(lock, std::chrono::seconds(5),
                               [this] { return clientFds_.empty(); })) {
        // Only a feature call held up by a long "delay" gets here; it must not outlive us.
        std::_Exit(0);
    }
}

void VirtualMouseServer::ServeClient(int fd) {
    // A stalled client must not keep a thread forever in the middle of a frame.
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool subscribed = false;
    std::vector<uint8_t> body;
    for (;;) {
        const int error = ReceiveFrame(fd, body);
        if (error == EPROTO) {
            SendResult(fd, EPROTO); // oversized or empty frame: refuse and hang up
            break;
        }
        if (error != 0) {
            break;
        }
        if (subscribed || !HandleFrame(fd, body, subscribed)) {
            break; // a subscriber sends nothing further; anything else is malformed
        }
    }
    if (subscribed) {
        Unsubscribe(fd);
    }
    // Closed under the lock, so that EndClients never hangs up on a number reused meanwhile.
    std::lock_guard lock(clientsMutex_);
    std::erase(clientFds_, fd);
    ::close(fd);
    clientsDone_.notify_all();
}

uint32_t VirtualMouseServer::FeatureFault() {
    bool unplugNow = false;
    {
        std::lock_guard lock(faultMutex_);
        if (unplugAfter_ && (*unplugAfter_)-- == 0) {
            unplugAfter_.reset();
            unplugNow = true;
        }
    }
    if (unplugNow) {
        SetPlugged(false);
    }
    if (!plugged_.load()) {
        return ENODEV;
    }
    {
        std::lock_guard lock(faultMutex_);
        if (failAfter_ > 0) {
            --failAfter_;
        } else if (failCount_ > 0) {
            --failCount_;
            return failErrno_;
        }
    }
    if (const uint32_t delay = delayMs_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    return 0;
}

bool VirtualMouseServer::HandleFrame(int fd, const std::vector<uint8_t>& body, bool& subscribed) {
    FrameReader reader(body);
    const auto type = reader.Type();
    if (!type) {
        return false;
    }
    switch (*type) {
    case Message::ListInterfaces: {
        if (!reader.AtEnd()) {
            break;
        }
        FrameWriter answer(Message::InterfaceList);
        const auto interfaces = Interfaces();
        answer.U8(plugged_.load() ? static_cast<uint8_t>(interfaces.size()) : 0);
        if (plugged_.load()) {
            for (const InterfaceDescription& each : interfaces) {
                answer.U8(each.Number)
                    .U16(VendorId)
                    .U16(ProductId)
                    .Text(each.Path)
                    .Bytes(each.ReportDescriptor);
            }
        }
        return SendFrame(fd, answer.Body()) == 0;
    }
    case Message::SetFeature: {
        const uint8_t number = reader.U8();
        const std::vector<uint8_t> report = reader.Bytes();
        if (!reader.AtEnd()) {
            break;
        }
        uint32_t result = FeatureFault();
        if (result == 0) {
            std::lock_guard lock(modelMutex_);
            result = model_.SetFeature(number, report);
            NoteModelChanges();
        }
        return SendResult(fd, result) == 0;
    }
    case Message::GetFeature: {
        const uint8_t number = reader.U8();
        const uint8_t reportId = reader.U8();
        const uint32_t length = reader.U32();
        if (!reader.AtEnd() || length == 0 || length > MaxFrameBody - 16) {
            break;
        }
        std::vector<uint8_t> report(length, 0);
        report[0] = reportId;
        uint32_t result = FeatureFault();
        if (result == 0) {
            std::lock_guard lock(modelMutex_);
            result = model_.GetFeature(number, report);
        }
        FrameWriter answer(Message::Report);
        answer.U32(result).Bytes(result == 0 ? report : std::vector<uint8_t>{});
        return SendFrame(fd, answer.Body()) == 0;
    }
    case Message::WriteOutput: {
        reader.U8();
        reader.Bytes();
        if (!reader.AtEnd()) {
            break;
        }
        // Neither interface has output reports.
        return SendResult(fd, plugged_.load() ? EINVAL : ENODEV) == 0;
    }
    case Message::SubscribeInput:
    case Message::SubscribeEvents: {
        const int number = *type == Message::SubscribeInput ? reader.U8() : -1;
        if (!reader.AtEnd()) {
            break;
        }
        if (number >= 0 && (!plugged_.load() || number >= static_cast<int>(Interfaces().size()))) {
            return SendResult(fd, plugged_.load() ? EINVAL : ENODEV) == 0;
        }
        subscribed = true;
        return Subscribe(fd, number);
    }
    case Message::Dump: {
        const uint32_t address = reader.U32();
        const uint32_t length = reader.U32();
        if (!reader.AtEnd()) {
            break;
        }
        std::optional<std::vector<uint8_t>> bytes;
        {
            std::lock_guard lock(modelMutex_);
            bytes = model_.Dump(address, length);
        }
        FrameWriter answer(Message::Report);
        answer.U32(bytes ? 0 : EINVAL).Bytes(bytes ? *bytes : std::vector<uint8_t>{});
        return SendFrame(fd, answer.Body()) == 0;
    }
    case Message::Log: {
        if (!reader.AtEnd()) {
            break;
        }
        std::vector<std::string> lines;
        {
            std::lock_guard lock(modelMutex_);
            lines = model_.Log();
        }
        for (const std::string& line : lines) {
            if (SendFrame(fd, FrameWriter(Message::Text).U32(0).Text(line).Body()) != 0) {
                return false;
            }
        }
        return SendResult(fd, 0) == 0;
    }
    case Message::Press: {
        const uint32_t button = reader.U32();
        if (!reader.AtEnd()) {
            break;
        }
        if (!plugged_.load()) {
            return SendResult(fd, ENODEV) == 0;
        }
        std::vector<InputReport> reports;
        {
            std::lock_guard lock(modelMutex_);
            reports = model_.Press(button);
            NoteModelChanges();
        }
        SendInputReports(reports);
        return SendResult(fd, 0) == 0;
    }
    case Message::Unplug: {
        const std::optional<uint32_t> after =
            reader.AtEnd() ? std::nullopt : std::optional<uint32_t>(reader.U32());
        if (!reader.AtEnd()) {
            break;
        }
        if (after) {
            std::lock_guard lock(faultMutex_);
            unplugAfter_ = after;
        } else {
            SetPlugged(false);
        }
        return SendResult(fd, 0) == 0;
    }
    case Message::Plug:
        if (!reader.AtEnd()) {
            break;
        }
        {
            std::lock_guard lock(faultMutex_);
            unplugAfter_.reset();
        }
        SetPlugged(true);
        return SendResult(fd, 0) == 0;
    case Message::FailNext: {
        const uint32_t count = reader.U32();
        const uint32_t error = reader.U32();
        const uint32_t after = reader.AtEnd() ? 0 : reader.U32();
        if (!reader.AtEnd() || (count > 0 && error == 0)) {
            break;
        }
        {
            std::lock_guard lock(faultMutex_);
            failCount_ = count;
            failErrno_ = error;
            failAfter_ = after;
        }
        return SendResult(fd, 0) == 0;
    }
    case Message::Delay: {
        const uint32_t milliseconds = reader.U32();
        if (!reader.AtEnd()) {
            break;
        }
        delayMs_.store(std::min(milliseconds, longestDelayMs_));
        return SendResult(fd, 0) == 0;
    }
    default:
        break;
    }
    SendResult(fd, EPROTO);
    return false;
}

bool VirtualMouseServer::Subscribe(int fd, int interfaceNumber) {
    // Listed in the same step as the answer goes out: a report of a press that the client
    // makes once it has its answer reaches it, and never ahead of the answer.
    std::lock_guard lock(subscribersMutex_);
    if (SendResult(fd, 0) != 0) {
        return false;
    }
    subscribers_.push_back({fd, interfaceNumber});
    return true;
}

void VirtualMouseServer::Unsubscribe(int fd) {
    std::lock_guard lock(subscribersMutex_);
    std::erase_if(subscribers_, [fd](const Subscriber& each) { return each.Fd == fd; });
}

void VirtualMouseServer::SendInputReports(const std::vector<InputReport>& reports) {
    std::lock_guard lock(subscribersMutex_);
    for (const InputReport& report : reports) {
        const auto body =
            FrameWriter(Message::InputReport).U8(report.Interface).Bytes(report.Bytes).Body();
        for (const Subscriber& each : subscribers_) {
            if (each.Interface == report.Interface) {
                SendWithoutWaiting(each.Fd, body);
            }
        }
    }
}

void VirtualMouseServer::SetPlugged(bool plugged) {
    if (plugged_.exchange(plugged) == plugged) {
        return;
    }
    std::lock_guard lock(subscribersMutex_);
    const auto kind = plugged ? DeviceEventKind::Arrival : DeviceEventKind::Removal;
    const auto event = FrameWriter(Message::DeviceEvent).U8(static_cast<uint8_t>(kind)).Body();
    for (const Subscriber& each : subscribers_) {
        if (each.Interface < 0) {
            SendWithoutWaiting(each.Fd, event);
        } else if (!plugged) {
            // The interface is gone: tell its readers and hang up; their threads clean up.
            SendWithoutWaiting(each.Fd, FrameWriter(Message::DeviceGone).Body());
            ::shutdown(each.Fd, SHUT_RDWR);
        }
    }
}

} // namespace zrv::vmouse
