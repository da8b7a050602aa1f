#include "device/VirtualTransport.h"

#include "common/DebugLog.h"
#include "device/HidTypes.h"
#include "device/VirtualMouseProtocol.h"
#include "device/VirtualMouseSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace zrv {

using vmouse::FrameReader;
using vmouse::FrameWriter;
using vmouse::Message;

namespace {

constexpr char PathPrefix[] = "virtual-mouse:";

// Closes the connection when the operation ends.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    int fd() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

    // Sends a request and receives the answer frame by the call's deadline. Returns 0 or an
    // errno value, ETIMEDOUT when the answer has not come in time.
    uint32_t Ask(const FrameWriter& request, std::vector<uint8_t>& answer,
                 vmouse::FrameDeadline deadline) {
        int error = vmouse::SendFrameBy(fd_, request.Body(), deadline);
        if (error == 0) {
            error = vmouse::ReceiveFrameBy(fd_, answer, deadline);
        }
        // The server hung up in the middle of a call: the virtual mouse ended, and its device
        // with it.
        if (error == ECONNRESET || error == EPIPE) {
            return HidErrorDeviceNotConnected;
        }
        return static_cast<uint32_t>(error);
    }

private:
    int fd_;
};

// Each call, from connecting to the last byte of the answer, ends by this time.
vmouse::FrameDeadline CallDeadline() {
    return std::chrono::steady_clock::now() + DeviceCallDeadline;
}

int MsUntil(vmouse::FrameDeadline deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max<int>(1, static_cast<int>(left.count()));
}

// A connection failure to a server that is not running means: no device.
uint32_t ConnectFailureResult(int error) {
    return (error == ENOENT || error == ECONNREFUSED) ? HidErrorDeviceNotConnected
                                                      : static_cast<uint32_t>(error);
}

uint32_t ReadResultAnswer(const std::vector<uint8_t>& answer) {
    FrameReader reader(answer);
    if (reader.Type() != Message::Result) {
        return EPROTO;
    }
    const uint32_t result = reader.U32();
    return reader.AtEnd() ? result : EPROTO;
}

class VirtualInputStream : public HidInputStream {
public:
    explicit VirtualInputStream(int fd) : connection_(fd) {}
    int Fd() const override { return connection_.fd(); }
    uint32_t Read(std::vector<uint8_t>& report, size_t& size) override {
        size = 0;
        std::vector<uint8_t> frame;
        const int error = vmouse::ReceiveFrame(connection_.fd(), frame);
        if (error == ECONNRESET || error == EPIPE) {
            return HidErrorDeviceNotConnected; // the server went away with the device
        }
        if (error != 0) {
            return static_cast<uint32_t>(error);
        }
        FrameReader reader(frame);
        const auto type = reader.Type();
        if (type == Message::DeviceGone) {
            return HidErrorDeviceNotConnected;
        }
        if (type != Message::InputReport) {
            return EPROTO;
        }
        reader.U8();
        report = reader.Bytes();
        if (!reader.AtEnd()) {
            return EPROTO;
        }
        size = report.size();
        return HidSuccess;
    }

private:
    Connection connection_;
};

class VirtualEventSource : public HidEventSource {
public:
    explicit VirtualEventSource(int fd) : connection_(fd) {}
    int Fd() const override { return connection_.fd(); }
    bool ReadEvents(std::vector<HidDeviceEvent>& events) override {
        std::vector<uint8_t> frame;
        if (vmouse::ReceiveFrame(connection_.fd(), frame) != 0) {
            return false;
        }
        FrameReader reader(frame);
        if (reader.Type() != Message::DeviceEvent) {
            return false;
        }
        const auto kind = static_cast<vmouse::DeviceEventKind>(reader.U8());
        if (!reader.AtEnd()) {
            return false;
        }
        events.push_back(kind == vmouse::DeviceEventKind::Arrival ? HidDeviceEvent::Arrival
                                                                  : HidDeviceEvent::Removal);
        events.push_back(HidDeviceEvent::Change);
        return true;
    }

private:
    Connection connection_;
};

bool ParseInterfaceList(const std::vector<uint8_t>& answer,
                        std::vector<HidInterfaceInfo>& interfaces) {
    FrameReader reader(answer);
    if (reader.Type() != Message::InterfaceList) {
        return false;
    }
    const uint8_t count = reader.U8();
    for (uint8_t i = 0; i < count && reader.ok(); ++i) {
        HidInterfaceInfo info;
        info.InterfaceNumber = reader.U8();
        info.VendorId = reader.U16();
        info.ProductId = reader.U16();
        info.Path = reader.Text();
        const std::vector<uint8_t> descriptor = reader.Bytes();
        if (!reader.ok()) {
            return false;
        }
        auto parsed = ParseReportDescriptor(descriptor);
        if (!parsed) {
            DebugLog("virtual interface %s: unreadable report descriptor", info.Path.c_str());
            continue;
        }
        info.Descriptor = std::move(*parsed);
        info.HardwareIds = MakeHardwareIds(info.VendorId, info.ProductId, info.InterfaceNumber);
        interfaces.push_back(std::move(info));
    }
    return reader.AtEnd();
}

} // namespace

int VirtualInterfaceNumber(const std::string& path) {
    const size_t prefixLength = sizeof PathPrefix - 1;
    if (path.compare(0, prefixLength, PathPrefix) != 0 || path.size() == prefixLength ||
        path.size() > prefixLength + 3) {
        return -1;
    }
    int number = 0;
    for (size_t i = prefixLength; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') {
            return -1;
        }
        number = number * 10 + (path[i] - '0');
    }
    return number <= 255 ? number : -1;
}

VirtualTransport::VirtualTransport(std::filesystem::path socketPath)
    : socketPath_(std::move(socketPath)) {}

VirtualTransport::~VirtualTransport() {
    CloseConnection();
}

void VirtualTransport::CloseConnection() {
    if (connection_ >= 0) {
        ::close(connection_);
        connection_ = -1;
    }
}

uint32_t VirtualTransport::Exchange(const FrameWriter& request, std::vector<uint8_t>& answer,
                                    vmouse::FrameDeadline deadline, uint32_t& connectResult) {
    connectResult = HidSuccess;
    std::lock_guard lock(connectionMutex_);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool kept = connection_ >= 0;
        if (!kept) {
            connection_ = ConnectToServer(deadline, connectResult);
            if (connection_ < 0) {
                return connectResult;
            }
            requestConnections_.fetch_add(1);
        }
        int error = vmouse::SendFrameBy(connection_, request.Body(), deadline);
        if (error == 0) {
            error = vmouse::ReceiveFrameBy(connection_, answer, deadline);
        }
        if (error == 0) {
            return HidSuccess;
        }
        // After a failure the connection may hold half a frame or a late answer: never reused.
        CloseConnection();
        const bool hungUp = error == ECONNRESET || error == EPIPE;
        if (!(kept && hungUp)) {
            // The server hung up in the middle of a call: the virtual mouse ended, and its
            // device with it.
            return hungUp ? HidErrorDeviceNotConnected : static_cast<uint32_t>(error);
        }
        // A kept connection that the server closed since the last call (it ended, or was
        // restarted): connect once more, within the same deadline.
    }
    return HidErrorDeviceNotConnected;
}

int VirtualTransport::ConnectToServer(vmouse::FrameDeadline deadline, uint32_t& result) const {
    std::string error;
    const std::filesystem::path path =
        socketPath_.empty() ? vmouse::SocketPath(error) : socketPath_;
    if (path.empty()) {
        DebugLog("virtual mouse socket: %s", error.c_str());
        result = HidErrorDeviceNotConnected;
        return -1;
    }
    int connectError = 0;
    const int fd = vmouse::Connect(path, MsUntil(deadline), connectError);
    result = fd < 0 ? ConnectFailureResult(connectError) : HidSuccess;
    return fd;
}

uint32_t VirtualTransport::Enumerate(std::vector<HidInterfaceInfo>& interfaces) {
    interfaces.clear();
    std::vector<uint8_t> answer;
    uint32_t connectResult = 0;
    const uint32_t error =
        Exchange(FrameWriter(Message::ListInterfaces), answer, CallDeadline(), connectResult);
    if (connectResult != HidSuccess) {
        // No server is the same as no device: an empty list, not a failure.
        return connectResult == HidErrorDeviceNotConnected ? HidSuccess : connectResult;
    }
    if (error != HidSuccess) {
        return error;
    }
    if (!ParseInterfaceList(answer, interfaces)) {
        interfaces.clear();
        return EPROTO;
    }
    return HidSuccess;
}

// Set-feature and output reports travel the same way: interface number and report bytes,
// answered by a result.
uint32_t VirtualTransport::SendReport(Message type, const HidInterfaceInfo& device,
                                      std::span<const uint8_t> report) {
    const int number = VirtualInterfaceNumber(device.Path);
    if (number < 0) {
        return HidErrorDeviceNotConnected;
    }
    std::vector<uint8_t> answer;
    FrameWriter request(type);
    request.U8(static_cast<uint8_t>(number)).Bytes(report);
    uint32_t connectResult = 0;
    if (uint32_t error = Exchange(request, answer, CallDeadline(), connectResult)) {
        return error;
    }
    return ReadResultAnswer(answer);
}

uint32_t VirtualTransport::SetFeature(const HidInterfaceInfo& device,
                                      std::span<const uint8_t> report) {
    return SendReport(Message::SetFeature, device, report);
}

uint32_t VirtualTransport::GetFeature(const HidInterfaceInfo& device, std::span<uint8_t> report) {
    const int number = VirtualInterfaceNumber(device.Path);
    if (number < 0 || report.empty()) {
        return report.empty() ? HidErrorInvalidRequest : HidErrorDeviceNotConnected;
    }
    std::vector<uint8_t> answer;
    FrameWriter request(Message::GetFeature);
    request.U8(static_cast<uint8_t>(number))
        .U8(report[0])
        .U32(static_cast<uint32_t>(report.size()));
    uint32_t connectResult = 0;
    if (uint32_t error = Exchange(request, answer, CallDeadline(), connectResult)) {
        return error;
    }
    FrameReader reader(answer);
    if (reader.Type() != Message::Report) {
        return EPROTO;
    }
    const uint32_t result = reader.U32();
    const std::vector<uint8_t> bytes = reader.Bytes();
    if (!reader.AtEnd()) {
        return EPROTO;
    }
    if (result != HidSuccess) {
        return result;
    }
    if (bytes.size() != report.size()) {
        return EPROTO;
    }
    std::copy(bytes.begin(), bytes.end(), report.begin());
    return HidSuccess;
}

uint32_t VirtualTransport::WriteOutput(const HidInterfaceInfo& device,
                                       std::span<const uint8_t> report) {
    return SendReport(Message::WriteOutput, device, report);
}

std::unique_ptr<HidInputStream> VirtualTransport::OpenInput(const HidInterfaceInfo& device,
                                                            uint32_t& result) {
    const int number = VirtualInterfaceNumber(device.Path);
    if (number < 0) {
        result = HidErrorDeviceNotConnected;
        return nullptr;
    }
    const auto deadline = CallDeadline();
    Connection connection(ConnectToServer(deadline, result));
    if (connection.fd() < 0) {
        return nullptr;
    }
    std::vector<uint8_t> answer;
    FrameWriter request(Message::SubscribeInput);
    request.U8(static_cast<uint8_t>(number));
    result = connection.Ask(request, answer, deadline);
    if (result == HidSuccess) {
        result = ReadResultAnswer(answer);
    }
    if (result != HidSuccess) {
        return nullptr;
    }
    // The reader blocks in poll(), never in recv(): no receive time-out is needed from here on,
    // but a frame that starts must finish, which the time-out still guards.
    return std::make_unique<VirtualInputStream>(connection.Release());
}

std::unique_ptr<HidEventSource> VirtualTransport::OpenEventSource(uint32_t& result) {
    const auto deadline = CallDeadline();
    Connection connection(ConnectToServer(deadline, result));
    if (connection.fd() < 0) {
        return nullptr;
    }
    std::vector<uint8_t> answer;
    result = connection.Ask(FrameWriter(Message::SubscribeEvents), answer, deadline);
    if (result == HidSuccess) {
        result = ReadResultAnswer(answer);
    }
    if (result != HidSuccess) {
        return nullptr;
    }
    return std::make_unique<VirtualEventSource>(connection.Release());
}

} // namespace zrv
