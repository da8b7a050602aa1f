#include "device/HidAccess.h"

#include "device/HidDeviceMatch.h"
#include "device/TuiHIDData.h"

#include <cerrno>

namespace zrv {

bool IsAccessDenied(uint32_t result) {
    return result == EACCES || result == EPERM;
}

bool MouseAccessDenied(TuiHIDData& hid) {
    std::vector<HidInterfaceInfo> interfaces;
    if (hid.ListInterfaces(interfaces) != HidSuccess) {
        return false;
    }
    bool denied = false;
    for (const HidInterfaceInfo& device : interfaces) {
        if (FindCollection(device, VendorCollection) == nullptr) {
            continue;
        }
        const uint32_t access = hid.Transport().CheckAccess(device);
        if (!IsAccessDenied(access)) {
            return false; // one interface that opens (or fails otherwise) is not this problem
        }
        denied = true;
    }
    return denied;
}

} // namespace zrv
