// The transport that talks to zrv-virtual-mouse over its Unix socket. Each operation opens
// its own connection, so the transport holds nothing between calls and may be used from
// several threads.
#pragma once

#include "device/HidTransport.h"
#include "device/VirtualMouseProtocol.h"

#include <filesystem>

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

private:
    // Every call ends by DeviceCallDeadline (HidTransport.h): connecting, sending and the
    // whole answer; a server that is slower makes the call fail with ETIMEDOUT.
    int ConnectToServer(vmouse::FrameDeadline deadline, uint32_t& result) const;
    uint32_t SendReport(vmouse::Message type, const HidInterfaceInfo& device,
                        std::span<const uint8_t> report) const;
    std::filesystem::path socketPath_;
};

// The virtual interface number that a path of the form "virtual-mouse:N" names, or -1.
int VirtualInterfaceNumber(const std::string& path);

} // namespace zrv
