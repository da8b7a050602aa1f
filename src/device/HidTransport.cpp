/*
 * Picks the transport from the environment and builds the identifiers by which interfaces are
 * named.
 */
#include "device/HidTransport.h"

#include "device/HidrawTransport.h"
#include "device/VirtualTransport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zrv {

std::unique_ptr<HidTransport> CreateHidTransport() {
    const char* choice = std::getenv("ZRV_HID_TRANSPORT");
    if (choice != nullptr && std::strcmp(choice, "virtual") == 0) {
        return std::make_unique<VirtualTransport>();
    }
    return std::make_unique<HidrawTransport>();
}

// Vendor 0x1234, product 0x00AB and interface 1 give HID\VID_1234&PID_00AB&MI_01, then
// HID\VID_1234&PID_00AB. An interface number outside 0 to 255, such as -1, gives only the second.
std::vector<std::string> MakeHardwareIds(uint16_t vendorId, uint16_t productId,
                                         int interfaceNumber) {
    char base[32];
    std::snprintf(base, sizeof base, "HID\\VID_%04X&PID_%04X", vendorId, productId);
    std::vector<std::string> ids;
    if (interfaceNumber >= 0 && interfaceNumber <= 255) {
        char withInterface[48];
        std::snprintf(withInterface, sizeof withInterface, "%s&MI_%02X", base, interfaceNumber);
        ids.emplace_back(withInterface);
    }
    // Added last because HidReadThread takes the front entry as the device's identifier.
    ids.emplace_back(base);
    return ids;
}

} // namespace zrv
