// How TuiHIDData reaches HID interfaces: through hidraw for real devices or through the
// virtual mouse's socket. Everything above this interface is the same for both.
#pragma once

#include "device/HidReportDescriptor.h"
#include "device/HidTypes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zrv {

// The longest one transport call may take. The virtual transport gives up with ETIMEDOUT
// when its answer has not come by then; hidraw calls end within the kernel's own limits for
// the device's control requests. Callers treat ETIMEDOUT as "the mouse stopped answering"
// and make no further calls in that sequence.
inline constexpr std::chrono::milliseconds DeviceCallDeadline{1000};

// One HID interface (one hidraw node, or one interface of the virtual mouse) as found at
// enumeration time.
struct HidInterfaceInfo {
    // Windows-form hardware identifiers, most specific first:
    // HID\VID_vvvv&PID_pppp&MI_nn (when the interface number is known), HID\VID_vvvv&PID_pppp.
    std::vector<std::string> HardwareIds;
    std::string Path;
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    int InterfaceNumber = -1;
    HidDescriptorInfo Descriptor;
};

// Input reports of one interface, read on a reader thread. The descriptor is pollable.
class HidInputStream {
public:
    virtual ~HidInputStream() = default;
    virtual int Fd() const = 0;
    // Reads one report (report id first) after poll() said the descriptor is readable.
    // Returns 0 with size set (size 0 = nothing ready), HidErrorDeviceNotConnected when the
    // interface is gone, or another errno value.
    virtual uint32_t Read(std::vector<uint8_t>& report, size_t& size) = 0;
};

enum class HidDeviceEvent { Arrival, Removal, Change };

// Plug and unplug notifications. The descriptor is pollable; ReadEvents drains what is ready.
class HidEventSource {
public:
    virtual ~HidEventSource() = default;
    virtual int Fd() const = 0;
    // Appends the pending events. Returns false once the source is unusable (its peer went
    // away); the caller may then open a new one.
    virtual bool ReadEvents(std::vector<HidDeviceEvent>& events) = 0;
};

class HidTransport {
public:
    virtual ~HidTransport() = default;
    virtual const char* Name() const = 0;
    // Lists the present interfaces. Interfaces whose descriptor cannot be read or parsed
    // are left out.
    virtual uint32_t Enumerate(std::vector<HidInterfaceInfo>& interfaces) = 0;
    // report[0] is the report id.
    virtual uint32_t SetFeature(const HidInterfaceInfo& device,
                                std::span<const uint8_t> report) = 0;
    // report[0] holds the report id on entry; on success the whole report replaces it.
    virtual uint32_t GetFeature(const HidInterfaceInfo& device, std::span<uint8_t> report) = 0;
    virtual uint32_t WriteOutput(const HidInterfaceInfo& device,
                                 std::span<const uint8_t> report) = 0;
    virtual std::unique_ptr<HidInputStream> OpenInput(const HidInterfaceInfo& device,
                                                      uint32_t& result) = 0;
    virtual std::unique_ptr<HidEventSource> OpenEventSource(uint32_t& result) = 0;
    // 0 when this process may open the interface for reading and writing, else the errno
    // value of the refusal (EACCES for a node the user is not given).
    virtual uint32_t CheckAccess(const HidInterfaceInfo&) { return HidSuccess; }
    // Closes whatever the transport keeps open between calls (device handles, connections);
    // the next call opens it again. Called when the interfaces are to be found anew.
    virtual void CloseDevices() {}
};

// The transport chosen by ZRV_HID_TRANSPORT: "virtual" gives the virtual mouse client,
// anything else (or unset) hidraw.
std::unique_ptr<HidTransport> CreateHidTransport();

// The Windows-form identifiers of an interface.
std::vector<std::string> MakeHardwareIds(uint16_t vendorId, uint16_t productId,
                                         int interfaceNumber);

} // namespace zrv
