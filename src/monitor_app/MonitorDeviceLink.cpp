#include "monitor_app/MonitorDeviceLink.h"

#include "common/DebugLog.h"
#include "device/HidAccess.h"
#include "device/HidTypes.h"
#include "device/QtMainThreadDispatcher.h"
#include "device/TuiHIDData.h"
#include "device/TuiHIDEvent.h"

namespace zrv {

MonitorDeviceLink::MonitorDeviceLink(std::unique_ptr<TuiHIDData> hid,
                                     std::unique_ptr<TuiHIDEvent> events, ReportHandler handler,
                                     QObject* parent)
    : QObject(parent), uiHIDData1(std::move(hid)), uiHIDEvent1(std::move(events)),
      handler_(std::move(handler)) {
    TimerDeviceArrial.setSingleShot(true);
    TimerDeviceArrial.setInterval(ArrivalDelayMs);
    connect(&TimerDeviceArrial, &QTimer::timeout, this, &MonitorDeviceLink::RestartReading);

    // Reports reach the handler on the main thread, one posted event each, so they keep
    // their order with everything else the monitor handles.
    uiHIDData1->SetFastOnData(false);
    uiHIDData1->SetMainThreadDispatcher(QtMainThreadDispatcher());
    uiHIDData1->OnData = [this](const std::string&, const std::string&, uint8_t reportId,
                                const uint8_t* data, uint16_t size) {
        if (handler_)
            handler_(reportId, data, size);
    };
    if (uiHIDEvent1)
        uiHIDEvent1->OnDeviceArrival = [this](TuiHIDEvent*) { DeviceArrived(); };
}

MonitorDeviceLink::~MonitorDeviceLink() {
    TimerDeviceArrial.stop();
    uiHIDEvent1.reset();
    uiHIDData1->HidStopRead();
}

void MonitorDeviceLink::DeviceArrived() {
    TimerDeviceArrial.stop();
    TimerDeviceArrial.start();
}

int MonitorDeviceLink::RunningReaders() {
    return uiHIDData1->RunningReaderCount();
}

// HidStopRead waits for the readers to end, so no pause is needed before reading again.
void MonitorDeviceLink::RestartReading() {
    uiHIDData1->HidStopRead();
    const int started = uiHIDData1->HidFindAndReadDevice(VendorCollection, "*");
    ++readRestarts_;
    DebugLog("monitor: reading %d interface(s)", started);
    if (OnAccessChecked)
        OnAccessChecked(started == 0 && MouseAccessDenied(*uiHIDData1));
}

} // namespace zrv
