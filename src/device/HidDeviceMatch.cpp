#include "device/HidDeviceMatch.h"

#include <algorithm>
#include <cctype>

namespace zrv {

bool SameHardwareId(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

namespace {

bool HasHardwareId(const HidInterfaceInfo& device, std::string_view id) {
    return std::any_of(device.HardwareIds.begin(), device.HardwareIds.end(),
                       [&](const std::string& own) { return SameHardwareId(own, id); });
}

} // namespace

bool PassesIdFilter(const HidInterfaceInfo& device, const std::string& deviceId,
                    const std::vector<std::string>& deviceList) {
    if (!deviceId.empty() && deviceId != "*") {
        return HasHardwareId(device, deviceId);
    }
    if (deviceList.empty()) {
        return true;
    }
    return std::any_of(deviceList.begin(), deviceList.end(),
                       [&](const std::string& listed) { return HasHardwareId(device, listed); });
}

const HidCollectionInfo* FindCollection(const HidInterfaceInfo& device, USAGE_AND_PAGE usage) {
    for (const HidCollectionInfo& collection : device.Descriptor.Collections) {
        if (collection.UsagePage == usage.UsagePage && collection.Usage == usage.Usage) {
            return &collection;
        }
    }
    return nullptr;
}

} // namespace zrv
