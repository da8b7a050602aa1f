// TuiHIDData: the component through which both programs reach the mouse. The interfaces found
// by one enumeration are kept (and the transport keeps their handles open) until a plug event,
// a reader that lost its device or a failed call says they changed; then they are found again,
// once. A call that fails because its interface went away is made again on the interfaces
// found anew, so a mouse re-plugged between two calls is reached. Input reports are read by
// one thread per interface and delivered as events.
//
// The interface is free of Qt: events are std::function values, and the hand-over of input
// events to the main thread goes through an injectable dispatcher (QtMainThreadDispatcher.h
// gives the one that posts into the Qt event loop).
#pragma once

#include "device/HidTransport.h"
#include "device/HidTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zrv {

class HidReadThread;

// Runs a job on the main thread later. Used for OnData and OnParsedData unless FastOnData.
using MainThreadDispatcher = std::function<void(std::function<void()>)>;

using TuiHIDDataReceived =
    std::function<void(const std::string& ADeviceID, const std::string& ADevicePath,
                       uint8_t ReportID, const uint8_t* Data, uint16_t Size)>;
using TuiHIDParsedDataReceived =
    std::function<void(const std::string& ADeviceID, const std::string& ADevicePath,
                       uint8_t ReportID, uint32_t ButtonData)>;
using TuiHIDDeviceNotConnected =
    std::function<void(const std::string& ADeviceID, const std::string& ADevicePath)>;

class TuiHIDData {
public:
    // Reads the identifier list from config.ini (section IncludeHIDDeviceList) and uses the
    // transport chosen by ZRV_HID_TRANSPORT.
    TuiHIDData();
    // A given identifier list; a null transport means the one chosen by ZRV_HID_TRANSPORT.
    explicit TuiHIDData(std::vector<std::string> deviceList,
                        std::unique_ptr<HidTransport> transport = nullptr);
    ~TuiHIDData(); // stops and joins every reader
    TuiHIDData(const TuiHIDData&) = delete;
    TuiHIDData& operator=(const TuiHIDData&) = delete;

    // Sends Data (report id first, DATASIZE bytes) as a feature report to every matching
    // interface whose collection's feature reports are at least DATASIZE long. Returns the
    // last interface's result, HidErrorNoMatchingDevice when none matched.
    uint32_t HidFindAndSetFeatureReport(THIDDataParam& ReportData);
    // Fetches DATASIZE bytes of the feature report with Data.ReportID from every matching
    // interface; the last successful answer replaces Data.
    uint32_t HidFindAndGetFeatureReport(THIDDataParam& ReportData);
    // True when an interface passes the identifier filter and has the collection of
    // UsageAndPage; report lengths are not checked.
    bool IsDeviceExist(const THIDDataParam& ReportData);

    // Starts one reader for every listed interface with this collection. Returns how many
    // were started. HIDID is accepted for compatibility and not used.
    int HidFindAndReadDevice(USAGE_AND_PAGE UsageAndPage, const std::string& HIDID = {});
    // Stops every reader and waits for them (promptly: they sleep in poll() on a stop signal).
    void HidStopRead();
    // Output reports: by the identifier filter, or (BYHID) by the usage only.
    bool HidFindAndWriteDevice(THIDDataParam& ReportData);
    bool HidFindAndWriteDeviceBYHID(THIDDataParam& ReportData);

    // Input events. Set them before reading starts.
    TuiHIDDataReceived OnData;
    TuiHIDParsedDataReceived OnParsedData;
    // Raised on the reading thread when the device of a reader went away.
    TuiHIDDeviceNotConnected OnDeviceNotConnected;

    // true: OnData and OnParsedData run on the reading thread. Without a dispatcher they do
    // so anyway.
    bool FastOnData() const { return fastOnData_.load(); }
    void SetFastOnData(bool fast) { fastOnData_.store(fast); }
    void SetMainThreadDispatcher(MainThreadDispatcher dispatcher);

    const std::vector<std::string>& DeviceList() const { return FHidDeviceList; }
    HidTransport& Transport() { return *transport_; }
    // The present interfaces that pass the identifier filter of the list (all collections),
    // from a fresh enumeration.
    uint32_t ListInterfaces(std::vector<HidInterfaceInfo>& interfaces);
    // Drops the interfaces kept from the last enumeration (and the transport's open handles);
    // the next call finds them again. For callers that learn of a change some other way.
    void ForgetDevices();
    // How many enumerations this component has made, for diagnostics and tests.
    uint64_t EnumerationCount() const { return enumerations_.load(); }
    // Readers still running (finished ones are reclaimed on the next start or stop).
    int RunningReaderCount();

private:
    friend class HidReadThread;
    struct Alive {
        TuiHIDData* owner;
    };

    void Deliver(const std::string& deviceId, const std::string& path,
                 const HidInterfaceInfo& device, std::vector<uint8_t> report);
    void RaiseInputEvents(const std::string& deviceId, const std::string& path,
                          const HidInterfaceInfo& device, const std::vector<uint8_t>& report);
    uint32_t ParseButtonData(const HidInterfaceInfo& device, const std::vector<uint8_t>& report);
    void ReclaimFinishedReaders();
    bool WriteOutputReport(const THIDDataParam& ReportData, bool filterById);
    // The interface passes the filter and its collection's feature reports are long enough.
    bool HasFeatureReport(const HidInterfaceInfo& device, const THIDDataParam& ReportData) const;

    using DeviceFilter = std::function<bool(const HidInterfaceInfo& device)>;
    // Makes a call on the interface, `handle` being its 1-based place in the list.
    using DeviceCall = std::function<uint32_t(const HidInterfaceInfo& device, uint32_t handle)>;
    // Runs `call` on every kept interface that `matches`, finding the interfaces again when
    // none matched or a call said that its interface is gone (see the top of this file).
    // Returns the last call's result, HidErrorNoMatchingDevice when none matched.
    uint32_t CallMatching(const DeviceFilter& matches, const DeviceCall& call);
    // The kept interfaces, enumerated first when there are none or they may have changed.
    // Sets `fresh` when this call enumerated. Needs devicesMutex_.
    uint32_t KnownDevices(bool& fresh);
    // Enumerates and keeps the result. Needs devicesMutex_.
    uint32_t FindDevices();
    // Drops what is kept; needs devicesMutex_.
    void ForgetDevicesLocked();
    // Reads pending plug events; true when there were any (or the source failed).
    bool DevicesChangedSinceFound();

    // What the last enumeration found; empty optional = to be found again.
    std::mutex devicesMutex_;
    std::optional<std::vector<HidInterfaceInfo>> devices_;
    // Plug events of the transport, opened before the first enumeration so that no change
    // between that enumeration and the next call goes unseen. Null when it cannot be opened.
    std::unique_ptr<HidEventSource> deviceEvents_;
    // Set by a reader whose device went away.
    std::atomic<bool> devicesStale_{false};
    std::atomic<uint64_t> enumerations_{0};

    std::vector<std::string> FHidDeviceList;
    std::unique_ptr<HidTransport> transport_;
    std::atomic<bool> fastOnData_{false};
    MainThreadDispatcher dispatcher_;
    std::shared_ptr<Alive> alive_;
    int stopEvent_ = -1; // eventfd shared by all readers of this component

    std::mutex readersMutex_;
    std::vector<std::shared_ptr<HidReadThread>> readers_;

    std::mutex previousUsagesMutex_;
    std::vector<uint16_t> previousUsages_;
};

} // namespace zrv
