// Input reports as zrvmon's reader hands them over (report id, then the data of any length),
// interpreted as the monitor does, and the device events that result dispatched against a
// current profile that may itself be damaged. Input: the report id, one byte with the data
// length, the data, and the rest laid over the front of the current profile.
#include "common/Messages.h"
#include "monitor_app/DeviceEventDispatch.h"
#include "monitor_app/InputReportHandling.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace zrv;

void CheckAction(const MonitorReportAction& action) {
    switch (action.kind) {
    case MonitorReportAction::None:
        return;
    case MonitorReportAction::DeviceEvent:
        if (action.eventCode < 0 || action.eventCode > LastProfileEventCode)
            std::abort();
        return;
    case MonitorReportAction::ForwardToConfig:
        if (action.message != MSG_CFG_DPI_INDEX && action.message != MSG_CFG_REPORT_RATE &&
            action.message != MSG_CFG_LIGHT_MODE)
            std::abort();
        if (action.value < 0 || action.value > 255)
            std::abort();
        return;
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t reportId = data[0];
    const size_t length = std::min<size_t>(data[1], size - 2);
    // The data in a buffer of its own size, so that a read past it is seen.
    const std::vector<uint8_t> report(data + 2, data + 2 + length);
    const MonitorReportAction action = InterpretInputReport(reportId, report.data(), report.size());
    CheckAction(action);
    if (action.kind != MonitorReportAction::DeviceEvent)
        return 0;

    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof(TMouseProfileInfo));
    const size_t rest = size - 2 - length;
    std::memcpy(static_cast<void*>(profile.get()), data + 2 + length,
                std::min(rest, sizeof(TMouseProfileInfo)));
    const MonitorAction dispatched = DispatchDeviceEvent(action.eventCode, *profile);
    if (dispatched.kind == MonitorAction::SelectProfile &&
        (dispatched.profileIndex < 0 || dispatched.profileIndex >= ProfileCount))
        std::abort();
    return 0;
}
