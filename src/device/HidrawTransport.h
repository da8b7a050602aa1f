// The transport for real devices: hidapi (hidraw backend) for enumeration and feature
// reports, the hidraw node itself for input reports (so a reader can poll() it), sysfs for
// the report descriptor, and a libudev monitor for plug events.
#pragma once

#include "device/HidTransport.h"

namespace zrv {

class HidrawTransport : public HidTransport {
public:
    HidrawTransport();
    ~HidrawTransport() override;

    const char* Name() const override { return "hidraw"; }
    uint32_t Enumerate(std::vector<HidInterfaceInfo>& interfaces) override;
    uint32_t SetFeature(const HidInterfaceInfo& device, std::span<const uint8_t> report) override;
    uint32_t GetFeature(const HidInterfaceInfo& device, std::span<uint8_t> report) override;
    uint32_t WriteOutput(const HidInterfaceInfo& device, std::span<const uint8_t> report) override;
    std::unique_ptr<HidInputStream> OpenInput(const HidInterfaceInfo& device,
                                              uint32_t& result) override;
    std::unique_ptr<HidEventSource> OpenEventSource(uint32_t& result) override;
    uint32_t CheckAccess(const HidInterfaceInfo& device) override;
};

} // namespace zrv
