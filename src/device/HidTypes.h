// The values that carry one HID report to and from TuiHIDData, and its result codes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace zrv {

struct USAGE_AND_PAGE {
    uint16_t Usage = 0;
    uint16_t UsagePage = 0;
};

// The mouse's vendor collection.
constexpr USAGE_AND_PAGE VendorCollection{1, 0xFFA0};

// One report: its id and the bytes that follow it. DATASIZE is the report length with the
// id byte included, so DATAReally holds DATASIZE - 1 meaningful bytes.
struct THidReallyData {
    uint8_t ReportID = 0;
    std::vector<uint8_t> DATAReally;
    uint32_t DATASIZE = 0;
};

struct THIDDataParam {
    USAGE_AND_PAGE UsageAndPage;
    std::string DeviceID; // empty or "*" = any device of the list, else one identifier
    THidReallyData Data;
    uint32_t DeviceHandle = 0;
};

// Results of the device operations: 0 is success, anything else an errno value. A device
// that is gone answers HidErrorDeviceNotConnected so callers can tell it from other faults.
constexpr uint32_t HidSuccess = 0;
constexpr uint32_t HidErrorDeviceNotConnected = ENODEV;
constexpr uint32_t HidErrorNoMatchingDevice = ENOENT;
constexpr uint32_t HidErrorInvalidRequest = EINVAL;

} // namespace zrv
