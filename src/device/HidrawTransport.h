// The transport for real devices: hidapi (hidraw backend) for enumeration and feature
// reports, the hidraw node itself for input reports (so a reader can poll() it), sysfs for
// the report descriptor, and a libudev monitor for plug events. The nodes opened for feature
// and output reports stay open until a call on them fails or CloseDevices.
#pragma once

#include "device/HidTransport.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

struct hid_device_; // hidapi's device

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
    // Closes the nodes kept open for feature and output reports.
    void CloseDevices() override;

    // Nodes opened for feature and output reports so far, for diagnostics and tests.
    uint64_t OpenCount() const { return opens_.load(); }

private:
    // The node of `path`, opened on first use and kept open; null with `result` set when it
    // cannot be opened. Needs nodesMutex_.
    hid_device_* Node(const std::string& path, uint32_t& result);
    // Closes the node of `path` after a failed call: the next call opens it again.
    void CloseNode(const std::string& path);

    std::mutex nodesMutex_;
    std::map<std::string, hid_device_*> nodes_;
    std::atomic<uint64_t> opens_{0};
};

} // namespace zrv
