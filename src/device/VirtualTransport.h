// The transport that talks to zrv-virtual-mouse over its Unix socket. Enumeration, feature
// and output reports share one connection, kept open between calls (one request and its
// answer at a time, so the transport may be used from several threads); a connection that the
// server closed (it ended or restarted) is replaced once within the same call. Readers and
// plug events get a connection each, as they keep receiving on it.
#pragma once

#include "device/HidTransport.h"
#include "device/VirtualMouseProtocol.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace zrv {

class VirtualTransport : public HidTransport {
public:
    // An empty path means: resolve $ZRV_VIRTUAL_MOUSE_SOCKET or the default at each call.
    explicit VirtualTransport(std::filesystem::path socketPath = {});

    const char* Name() const override { return "virtual"; }
    uint32_t Enumerate(std::vector<HidInterfaceInfo>& interfaces) override;
    uint32_t SetFeature(const HidInterfaceInfo& device, std::span<const uint8_t> report) override;
    uint32_t GetFeature(const HidInterfaceInfo& device, std::span<uint8_t> report) override;
    uint32_t WriteOutput(const HidInterfaceInfo& device, std::span<const uint8_t> report) override;
    std::unique_ptr<HidInputStream> OpenInput(const HidInterfaceInfo& device,
                                              uint32_t& result) override;
    std::unique_ptr<HidEventSource> OpenEventSource(uint32_t& result) override;
    // The kept connection is to the server, not to a device: a plug event leaves it open.
    ~VirtualTransport() override;

    // Connections opened for requests so far (readers and plug events not counted), for
    // diagnostics and tests.
    uint64_t RequestConnectionCount() const { return requestConnections_.load(); }

private:
    // Every call ends by DeviceCallDeadline (HidTransport.h): connecting, sending and the
    // whole answer; a server that is slower makes the call fail with ETIMEDOUT.
    int ConnectToServer(vmouse::FrameDeadline deadline, uint32_t& result) const;
    uint32_t SendReport(vmouse::Message type, const HidInterfaceInfo& device,
                        std::span<const uint8_t> report);
    // Sends a request on the kept connection (connecting first when there is none) and
    // receives its answer by the deadline. Returns 0 or an errno value; `connectResult` is set
    // when no connection could be made (then the request was not sent).
    uint32_t Exchange(const vmouse::FrameWriter& request, std::vector<uint8_t>& answer,
                      vmouse::FrameDeadline deadline, uint32_t& connectResult);
    void CloseConnection(); // needs connectionMutex_

    std::filesystem::path socketPath_;
    std::mutex connectionMutex_;
    int connection_ = -1;
    std::atomic<uint64_t> requestConnections_{0};
};

// The virtual interface number that a path of the form "virtual-mouse:N" names, or -1.
int VirtualInterfaceNumber(const std::string& path);

} // namespace zrv
