// What a transport reads back from a mouse: the virtual transport and the command protocol
// above it talk to a server that answers each connection either honestly (a fresh firmware
// model behind the real server) or with bytes of the input, in any framing. A fixed sequence
// of calls runs against it: enumeration, feature reports, input and plug-event streams, and
// the protocol's block read, byte read and notify. Whatever the answers, every call must
// return, and a block read must not write past its buffer.
//
// Input: one choice per connection, in the order the calls connect (a connection serves every
// call until the server hangs up; the transport then connects again). A choice byte divisible
// by 4 means an honest answer; otherwise two bytes give a length (at most 4095) and that many
// bytes are sent as the answer to the first request before the server hangs up. When the
// input runs out, the answers are honest.
#include "VirtualMouseModel.h"
#include "VirtualMouseServer.h"
#include "device/DeviceProtocol.h"
#include "device/HidTypes.h"
#include "device/TuiHIDData.h"
#include "device/VirtualMouseProtocol.h"
#include "device/VirtualTransport.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace zrv;

// The answers of one input, taken one connection after the other.
class AnswerScript {
public:
    void Reset(const uint8_t* data, size_t size) {
        std::lock_guard lock(mutex_);
        data_ = data;
        size_ = size;
        position_ = 0;
    }
    // True for an honest answer; otherwise `bytes` holds the answer to send.
    bool Next(std::vector<uint8_t>& bytes) {
        std::lock_guard lock(mutex_);
        if (position_ >= size_ || data_[position_] % 4 == 0) {
            ++position_;
            return true;
        }
        ++position_;
        size_t length = 0;
        for (int i = 0; i < 2 && position_ < size_; ++i)
            length |= static_cast<size_t>(data_[position_++]) << (8 * i);
        length = std::min<size_t>(length % 4096, size_ - position_);
        bytes.assign(data_ + position_, data_ + position_ + length);
        position_ += length;
        return false;
    }

private:
    std::mutex mutex_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
};

// The server side: accepts the connections in the order the calls make them and serves each
// on its own thread, as the real server does (the transport keeps its connection, and plug
// events and readers keep theirs, while further calls connect).
class ScriptedMouse {
public:
    ScriptedMouse() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zrv-fuzz-answers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        socketPath_ = folder_ / "mouse";
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFd_, 16) != 0)
            std::abort();
        std::thread([this] { Serve(); }).detach();
    }

    const std::filesystem::path& SocketPath() const { return socketPath_; }
    AnswerScript& Script() { return script_; }
    void UseFreshFirmware() {
        auto firmware = std::make_shared<Firmware>();
        firmware->server.SetLongestDelay(0);
        std::lock_guard lock(firmwareMutex_);
        firmware_ = std::move(firmware);
    }

private:
    // A model and the server in front of it; connections of an earlier input keep theirs
    // alive until they end.
    struct Firmware {
        vmouse::VirtualMouseModel model;
        vmouse::VirtualMouseServer server{model};
    };

    void Serve() {
        for (;;) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::vector<uint8_t> answer;
            if (script_.Next(answer)) {
                std::shared_ptr<Firmware> firmware;
                {
                    std::lock_guard lock(firmwareMutex_);
                    firmware = firmware_;
                }
                std::thread([firmware, fd] { firmware->server.ServeConnection(fd); }).detach();
                continue;
            }
            std::thread([fd, answer = std::move(answer)] {
                std::vector<uint8_t> request;
                if (vmouse::ReceiveFrame(fd, request) == 0 && !answer.empty())
                    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
            }).detach();
        }
    }

    std::filesystem::path folder_;
    std::filesystem::path socketPath_;
    int listenFd_ = -1;
    AnswerScript script_;
    std::mutex firmwareMutex_;
    std::shared_ptr<Firmware> firmware_;
};

bool Readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

void UseTransport(VirtualTransport& transport) {
    std::vector<HidInterfaceInfo> interfaces;
    transport.Enumerate(interfaces);
    HidInterfaceInfo vendor;
    vendor.Path = "virtual-mouse:1";
    for (const uint32_t size : {16u, 64u, 1024u}) {
        std::vector<uint8_t> report(size, 0);
        report[0] = static_cast<uint8_t>(size == 16 ? 2 : size == 64 ? 3 : 4);
        transport.GetFeature(vendor, report);
        transport.SetFeature(vendor, report);
    }
    transport.WriteOutput(vendor, std::vector<uint8_t>{9, 1, 2});
    uint32_t result = 0;
    if (auto input = transport.OpenInput(vendor, result)) {
        std::vector<uint8_t> report;
        size_t size = 0;
        for (int i = 0; i < 16 && Readable(input->Fd()); ++i)
            if (input->Read(report, size) != HidSuccess)
                break;
    }
    if (auto events = transport.OpenEventSource(result)) {
        std::vector<HidDeviceEvent> received;
        for (int i = 0; i < 16 && Readable(events->Fd()); ++i)
            if (!events->ReadEvents(received))
                break;
    }
}

void UseProtocol(const std::filesystem::path& socketPath) {
    TuiHIDData hid({}, std::make_unique<VirtualTransport>(socketPath));
    // A guard zone after the block: the protocol must write only the block's own bytes.
    std::array<uint8_t, 48> buffer{};
    buffer.fill(0xA5);
    ReadDeviceBlock(hid, 0x90, std::span<uint8_t>(buffer.data(), 40));
    for (size_t i = 40; i < buffer.size(); ++i)
        if (buffer[i] != 0xA5)
            std::abort();
    uint8_t value = 0;
    ReadDeviceByte(hid, 0x10, value);
    SendNotify(hid, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScriptedMouse mouse;
    mouse.UseFreshFirmware();
    mouse.Script().Reset(data, size);
    VirtualTransport transport(mouse.SocketPath());
    UseTransport(transport);
    UseProtocol(mouse.SocketPath());
    mouse.Script().Reset(nullptr, 0);
    return 0;
}
