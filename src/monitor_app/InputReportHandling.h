// What the monitor makes of one vendor input report of the mouse: a device event for its own
// queue (a notification key or a profile change), a status forward for the configuration
// program, or nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zrv {

// The mouse's input reports carry exactly this many bytes after the report id.
constexpr std::size_t MonitorReportDataSize = 7;
constexpr uint8_t KeyEventReportId = 7;
constexpr uint8_t StatusEventReportId = 8;

// Status report codes (data byte 0 of report 8).
enum StatusReportCode : uint8_t {
    StatusProfile = 1,
    StatusDpiIndex = 2,
    StatusReportRate = 6,
    StatusLightMode = 7,
};

struct MonitorReportAction {
    enum Kind { None, DeviceEvent, ForwardToConfig };
    Kind kind = None;
    int eventCode = 0;    // DeviceEvent: key index 0..23, or 21 + profile index
    uint32_t message = 0; // ForwardToConfig: the message for the configuration program
    int value = 0;        // ForwardToConfig: its wParam
    bool operator==(const MonitorReportAction&) const = default;
};

// Any id, length and content is accepted; only 7-byte reports 7 and 8 lead to an action.
MonitorReportAction InterpretInputReport(uint8_t reportId, const uint8_t* data, std::size_t size);

} // namespace zrv
