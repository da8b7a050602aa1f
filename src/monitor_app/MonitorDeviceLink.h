// The monitor's link to the mouse: every arrival event restarts a 1.5 s one-shot timer, and
// when it fires, reading stops and starts again on the vendor collection. A burst of
// arrivals therefore restarts reading once, after the last of them. Reading stops with the
// object.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace zrv {

class TuiHIDData;
class TuiHIDEvent;

class MonitorDeviceLink : public QObject {
    Q_OBJECT
public:
    static constexpr int ArrivalDelayMs = 1500;

    // Input reports of the vendor collection, on the main thread, in the order they came.
    using ReportHandler = std::function<void(uint8_t reportId, const uint8_t* data, uint16_t size)>;

    // hid: the HID access to read with (its OnData is taken over); events: the arrival source.
    MonitorDeviceLink(std::unique_ptr<TuiHIDData> hid, std::unique_ptr<TuiHIDEvent> events,
                      ReportHandler handler, QObject* parent = nullptr);
    ~MonitorDeviceLink() override;

    // The arrival handler: (re)starts the delay before reading restarts.
    void DeviceArrived();

    // How often reading was restarted so far, and how many readers run now.
    int ReadRestarts() const { return readRestarts_; }
    int RunningReaders();
    bool RestartPending() const { return TimerDeviceArrial.isActive(); }

    // The HID access it reads with, for the few commands the monitor sends itself.
    TuiHIDData& Hid() { return *uiHIDData1; }

    // After each restart of reading: true when the mouse is there but this user may not open
    // it (nothing could be read for that reason).
    std::function<void(bool denied)> OnAccessChecked;

private:
    void RestartReading();

    std::unique_ptr<TuiHIDData> uiHIDData1;
    std::unique_ptr<TuiHIDEvent> uiHIDEvent1;
    ReportHandler handler_;
    QTimer TimerDeviceArrial;
    int readRestarts_ = 0;
};

} // namespace zrv
