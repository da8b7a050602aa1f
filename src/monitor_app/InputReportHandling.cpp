/*
 * Reduces a raw input report to a plain MonitorReportAction value with no side effect beyond a
 * debug line, so the caller decides what to post or forward. The pointer and length check comes
 * first, which lets both decoders index the data bytes without checks of their own. A report that
 * fits no case yields the default action, whose kind is None.
 */
#include "monitor_app/InputReportHandling.h"

#include "common/DebugLog.h"
#include "common/Messages.h"
#include "input/PredefinedKeys.h"
#include "monitor_app/DeviceEventDispatch.h"

#include <array>

namespace zrv {

namespace {

// The three mask bytes must be exactly one button's notification mask.
MonitorReportAction KeyEvent(const uint8_t* data) {
    const int key = NotifyMaskButton({data[0], data[1], data[2]});
    if (key < 0)
        return {};
    DebugLog("KeyIndex = %d postmessage record!", key);
    return {MonitorReportAction::DeviceEvent, key};
}

MonitorReportAction StatusEvent(const uint8_t* data) {
    const uint8_t code = data[0];
    const uint8_t value = data[1];
    switch (code) {
    case StatusProfile:
        // Bounds the sum below, so no code past the last profile event gets out; profile index 2
        // becomes 21 + 2 = 23.
        if (value > LastProfileEventCode - FirstProfileEventCode)
            return {};
        return {MonitorReportAction::DeviceEvent, FirstProfileEventCode + value};
    case StatusDpiIndex:
        return {MonitorReportAction::ForwardToConfig, 0, MSG_CFG_DPI_INDEX, value};
    case StatusReportRate:
        return {MonitorReportAction::ForwardToConfig, 0, MSG_CFG_REPORT_RATE, value};
    case StatusLightMode:
        return {MonitorReportAction::ForwardToConfig, 0, MSG_CFG_LIGHT_MODE, value};
    default:
        return {};
    }
}

} // namespace

MonitorReportAction InterpretInputReport(uint8_t reportId, const uint8_t* data, std::size_t size) {
    if (data == nullptr || size != MonitorReportDataSize)
        return {};
    switch (reportId) {
    case KeyEventReportId:
        return KeyEvent(data);
    case StatusEventReportId:
        return StatusEvent(data);
    default:
        return {};
    }
}

} // namespace zrv
