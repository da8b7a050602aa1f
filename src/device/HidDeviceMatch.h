// The matching rule of TuiHIDData: the identifier filter and the top-level collection.
#pragma once

#include "device/HidTransport.h"
#include "device/HidTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// Whole, case-insensitive comparison of two hardware identifiers.
bool SameHardwareId(std::string_view a, std::string_view b);

// True when the interface passes the identifier filter: by deviceId when it is neither empty
// nor "*", otherwise by the list; an empty list accepts every interface.
bool PassesIdFilter(const HidInterfaceInfo& device, const std::string& deviceId,
                    const std::vector<std::string>& deviceList);

// The top-level collection of the interface with this usage page and usage, or nullptr.
const HidCollectionInfo* FindCollection(const HidInterfaceInfo& device, USAGE_AND_PAGE usage);

} // namespace zrv
