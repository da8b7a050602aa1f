// TuiSTDCommand: the driver component, in its Linux form. "Installing the driver" gives the
// person at the desk access to the listed devices through a udev rule (TAG+="uaccess"),
// written or removed by the zrv-udev-rule helper; presence checks enumerate the hidraw nodes
// through libudev; the data channel opens /dev/<DeviceName> and issues ioctls, read by two
// alternating readers. The configuration program places one instance and calls none of its
// operations.
//
// Arrival events come from its own TuiHIDEvent, so it needs a running Qt event loop on the
// creating thread; its interface carries no Qt type.
#pragma once

#include "common/ConfigFile.h"
#include "device/DriverChannel.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zrv {

class HidTransport;
class TuiHIDEvent;

using TDriverInfo = TDeviceSection;

class TuiSTDCommand {
public:
    using TNotifyEvent = std::function<void(TuiSTDCommand* Sender)>;
    using TDataReceivedEvent = std::function<void(const uint8_t* Buffer, uint32_t BufferSize)>;

    static constexpr int RestartDelayMs = 1500;

    // Reads the two lists and DEVICE from config.ini. events: where arrivals come from (null =
    // the transport chosen by ZRV_HID_TRANSPORT).
    explicit TuiSTDCommand(const std::filesystem::path& configFile = ConfigFilePath(),
                           std::shared_ptr<HidTransport> events = nullptr);
    ~TuiSTDCommand();
    TuiSTDCommand(const TuiSTDCommand&) = delete;
    TuiSTDCommand& operator=(const TuiSTDCommand&) = delete;

    const std::vector<std::string>& GetHIDDeviceList() const { return FHidDeviceList; }
    const std::vector<std::string>& GetUSBDeviceList() const { return FUsbDeviceList; }
    // True when one of the identifiers is in the list (ignoring case); sorts the list.
    bool HardwareIdsInConfigHidList(const std::vector<std::string>& strHardwareIDs);
    bool HardwareIdsInConfigUsbList(const std::vector<std::string>& strHardwareIDs);
    // A present device has an identifier of "devicelist" / equal to VidPid (ignoring case).
    bool IsHIDDeviceExist();
    bool ISHIDDeviceExist(const std::string& VidPid);

    // Installs (true) or removes (false) the access rule through the helper, waiting for it.
    // False when the helper could not run or refused; FErr then holds its exit status (or the
    // errno value of the failed start) and the helper said why on standard error.
    bool HidInstallDriver(bool Install);
    // The helper and its leading arguments; by default zrv-udev-rule beside the program.
    void SetRuleHelperCommand(std::vector<std::string> command);

    // One request to the driver's device: 0, an errno value, or DeviceRWOpenFailed (21).
    uint32_t DeviceRW(void* Buffer, uint32_t Count, unsigned long IoControlCode);

    // Keeps a copy of the initialisation block and the codes; size 0 does nothing.
    void SetDeviceInitData(const uint8_t* DeviceInitData, uint32_t DeviceInitDataSize,
                           unsigned long DeviceInitIoControlCode, unsigned long ReadIoControlCode,
                           uint32_t AInputReportLength, uint32_t AOutputReportLength);
    // Resends the stored block.
    uint32_t SetMonitorData();
    // Stores the block like SetDeviceInitData, then sends it.
    uint32_t SetMonitorData(const uint8_t* DeviceInitData, uint32_t DeviceInitDataSize,
                            unsigned long DeviceInitIoControlCode, unsigned long ReadIoControlCode,
                            uint32_t AInputReportLength, uint32_t AOutputReportLength);

    // Starts the channel (nothing without an initialisation block); stops it.
    void StartMonitorDevice();
    void StopMonitorDevice();
    // The driver's device node can be opened.
    bool IsDeviceExist() const;

    unsigned long ReadIOCode() const { return FReadIOCode; }
    void SetReadIOCode(unsigned long code) { FReadIOCode = code; }
    unsigned long WriteIOCode() const { return FWriteIOCode; }
    void SetWriteIOCode(unsigned long code) { FWriteIOCode = code; }
    unsigned long DeviceDataInitIOCode() const { return FDeviceDataInitIOCode; }
    void SetDeviceDataInitIOCode(unsigned long code) { FDeviceDataInitIOCode = code; }

    const std::string& DevicePath() const { return FDevicePath; }
    const TDriverInfo& DriverInfo() const { return FDriverInfo; }
    bool Active() const { return FChannel.Running(); }
    uint32_t LastError() const { return FErr; }
    bool RestartPending() const;

    TNotifyEvent OnDeviceArrialEvent;
    TNotifyEvent OnDeviceRemovalEvent;
    // Raised on a reader thread.
    TDataReceivedEvent OnDataReceived;

private:
    class RestartTimer;

    void DeviceArrived();
    void DeviceRemoved();

    std::vector<std::string> FHidDeviceList;
    std::vector<std::string> FUsbDeviceList;
    TDriverInfo FDriverInfo;
    std::string FDevicePath;
    uint32_t FErr = 0;
    unsigned long FReadIOCode = 0;
    unsigned long FWriteIOCode = 0;
    unsigned long FDeviceDataInitIOCode = 0;
    std::vector<uint8_t> FDeviceInitData;
    uint32_t FInputReportLength = 0;
    uint32_t FOutputReportLength = 0;
    std::vector<std::string> ruleHelper_;
    DriverChannel FChannel;
    std::unique_ptr<RestartTimer> FTimerToStartMonitor;
    std::unique_ptr<TuiHIDEvent> FHIDEvent;
};

} // namespace zrv
