/*
 * Keeps the list of interfaces the transport found, runs requests against it and turns input
 * reports into events. Feature and output requests go through CallMatching, which holds
 * devicesMutex_ for the whole exchange: they run one after another, and a filter or call given to
 * it must not enter a method that takes that mutex. KnownDevices decides whether the kept list
 * still holds, and FindDevices replaces it. The readers share one eventfd as their stop signal;
 * Deliver raises the events for a report at once or through the dispatcher.
 */
#include "device/TuiHIDData.h"

#include "common/ConfigFile.h"
#include "common/DebugLog.h"
#include "device/HidDeviceMatch.h"
#include "device/HidReadThread.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zrv {

namespace {

// The report bytes of a THidReallyData: the id, then DATASIZE - 1 bytes (zeros where
// DATAReally is shorter).
std::vector<uint8_t> ReportBytes(const THidReallyData& data) {
    // DATASIZE must be at least 1, as the id takes the first byte and the subtraction below would
    // otherwise wrap; the callers refuse 0 first. With DATASIZE 8 and three bytes in DATAReally,
    // the result is the id, those three bytes and four zeros.
    std::vector<uint8_t> report(data.DATASIZE, 0);
    report[0] = data.ReportID;
    const size_t available = std::min<size_t>(data.DATAReally.size(), data.DATASIZE - 1);
    std::copy_n(data.DATAReally.begin(), available, report.begin() + 1);
    return report;
}

// The inverse of ReportBytes, for a report that holds at least its id. DATAReally only grows: a
// 7-byte payload stored into a 20-byte buffer replaces the first 7 bytes and leaves the other 13.
// DATASIZE is not changed.
void StoreReport(THidReallyData& data, const std::vector<uint8_t>& report) {
    data.ReportID = report[0];
    if (data.DATAReally.size() < report.size() - 1) {
        data.DATAReally.resize(report.size() - 1);
    }
    std::copy(report.begin() + 1, report.end(), data.DATAReally.begin());
}

} // namespace

TuiHIDData::TuiHIDData() : TuiHIDData(ReadIdList(ConfigFilePath(), IncludeHIDDeviceListSection)) {}

// EFD_NONBLOCK lets HidStopRead drain the stop signal without hanging on an empty counter. When
// the eventfd cannot be made, feature and output requests still work; HidFindAndReadDevice then
// returns 0.
TuiHIDData::TuiHIDData(std::vector<std::string> deviceList, std::unique_ptr<HidTransport> transport)
    : FHidDeviceList(std::move(deviceList)),
      transport_(transport ? std::move(transport) : CreateHidTransport()),
      alive_(std::make_shared<Alive>(Alive{this})),
      stopEvent_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (stopEvent_ < 0) {
        DebugLog("eventfd failed: errno %d; reading is unavailable", errno);
    }
}

// The order matters: Deliver uses alive_ and the readers wait on stopEvent_, so they are joined
// before either goes. Dropping alive_ then makes jobs still queued with the dispatcher find an
// expired pointer and do nothing.
TuiHIDData::~TuiHIDData() {
    HidStopRead();
    alive_.reset();
    if (stopEvent_ >= 0) {
        ::close(stopEvent_);
    }
}

// dispatcher_ has no lock and Deliver reads it on the reading threads, so set it before reading
// starts.
void TuiHIDData::SetMainThreadDispatcher(MainThreadDispatcher dispatcher) {
    dispatcher_ = std::move(dispatcher);
}

uint32_t TuiHIDData::HidFindAndSetFeatureReport(THIDDataParam& ReportData) {
    if (ReportData.Data.DATASIZE == 0) {
        return HidErrorInvalidRequest;
    }
    const std::vector<uint8_t> report = ReportBytes(ReportData.Data);
    return CallMatching(
        [&](const HidInterfaceInfo& device) { return HasFeatureReport(device, ReportData); },
        [&](const HidInterfaceInfo& device, uint32_t handle) {
            // Written before the call, so it keeps the place of the last interface tried even when
            // that one failed: with matches at places 1 and 3 it ends as 3.
            ReportData.DeviceHandle = handle;
            return transport_->SetFeature(device, report);
        });
}

uint32_t TuiHIDData::HidFindAndGetFeatureReport(THIDDataParam& ReportData) {
    if (ReportData.Data.DATASIZE == 0) {
        return HidErrorInvalidRequest;
    }
    return CallMatching(
        [&](const HidInterfaceInfo& device) { return HasFeatureReport(device, ReportData); },
        [&](const HidInterfaceInfo& device, uint32_t) {
            // Each interface gets a new zeroed buffer, and Data keeps its old content unless a
            // call succeeds.
            std::vector<uint8_t> report(ReportData.Data.DATASIZE, 0);
            report[0] = ReportData.Data.ReportID;
            const uint32_t result = transport_->GetFeature(device, report);
            if (result == HidSuccess) {
                StoreReport(ReportData.Data, report);
            }
            return result;
        });
}

bool TuiHIDData::HasFeatureReport(const HidInterfaceInfo& device,
                                  const THIDDataParam& ReportData) const {
    if (!PassesIdFilter(device, ReportData.DeviceID, FHidDeviceList)) {
        return false;
    }
    const HidCollectionInfo* collection = FindCollection(device, ReportData.UsageAndPage);
    return collection != nullptr && collection->FeatureReportLength >= ReportData.Data.DATASIZE;
}

bool TuiHIDData::IsDeviceExist(const THIDDataParam& ReportData) {
    const auto present = [&](const std::vector<HidInterfaceInfo>& interfaces) {
        return std::any_of(interfaces.begin(), interfaces.end(), [&](const auto& device) {
            return PassesIdFilter(device, ReportData.DeviceID, FHidDeviceList) &&
                   FindCollection(device, ReportData.UsageAndPage) != nullptr;
        });
    };
    std::lock_guard lock(devicesMutex_);
    bool fresh = false;
    if (KnownDevices(fresh) != HidSuccess) {
        return false;
    }
    if (present(*devices_)) {
        return true;
    }
    // Kept from before: the mouse may have come since.
    return !fresh && FindDevices() == HidSuccess && present(*devices_);
}

uint32_t TuiHIDData::ListInterfaces(std::vector<HidInterfaceInfo>& interfaces) {
    interfaces.clear();
    std::lock_guard lock(devicesMutex_);
    // On failure FindDevices has emptied devices_, so the caller gets the error together with an
    // empty list.
    const uint32_t result = FindDevices();
    if (devices_) {
        std::copy_if(
            devices_->begin(), devices_->end(), std::back_inserter(interfaces),
            [&](const auto& device) { return PassesIdFilter(device, {}, FHidDeviceList); });
    }
    return result;
}

void TuiHIDData::ForgetDevices() {
    std::lock_guard lock(devicesMutex_);
    ForgetDevicesLocked();
}

void TuiHIDData::ForgetDevicesLocked() {
    devices_.reset();
    transport_->CloseDevices();
}

uint32_t TuiHIDData::CallMatching(const DeviceFilter& matches, const DeviceCall& call) {
    std::lock_guard lock(devicesMutex_);
    bool fresh = false;
    if (uint32_t error = KnownDevices(fresh)) {
        return error;
    }
    // Goes through the whole list even after a failure, and each match overwrites the result: if
    // the first of two matches fails and the second succeeds, the outcome is success and the list
    // is kept.
    const auto callEach = [&](bool& matched) {
        uint32_t result = HidErrorNoMatchingDevice;
        uint32_t handle = 0;
        matched = false;
        for (const HidInterfaceInfo& device : *devices_) {
            ++handle;
            if (matches(device)) {
                matched = true;
                result = call(device, handle);
            }
        }
        return result;
    };
    bool matched = false;
    uint32_t result = callEach(matched);
    if (!matched && !fresh) {
        // Nothing kept matches: the mouse may have come since it was last looked for.
        return FindDevices() == HidSuccess ? callEach(matched) : result;
    }
    if (result == HidSuccess) {
        return result;
    }
    // A failed call may be one on an interface that is no longer what was found: find the
    // interfaces again for the next call.
    ForgetDevicesLocked();
    // Only a disconnected interface leads to a second attempt, and only if the list was not
    // already new in this call, which limits the work to one repeat. The repeat covers every
    // match, so an interface that took the first call may get it twice.
    if (result != HidErrorDeviceNotConnected || fresh) {
        return result;
    }
    // Its interface went away since it was found; a mouse that is back (re-plugged between
    // two calls) takes the call now, a mouse that stays away is reported as disconnected.
    if (FindDevices() != HidSuccess) {
        return HidErrorDeviceNotConnected;
    }
    result = callEach(matched);
    return matched ? result : HidErrorDeviceNotConnected;
}

uint32_t TuiHIDData::KnownDevices(bool& fresh) {
    fresh = false;
    // When a plug event is pending the stale flag is not read here, but the FindDevices that
    // follows clears it, so one change does not cause two enumerations.
    if (DevicesChangedSinceFound() || devicesStale_.exchange(false)) {
        ForgetDevicesLocked();
    }
    if (devices_) {
        return HidSuccess;
    }
    fresh = true;
    return FindDevices();
}

uint32_t TuiHIDData::FindDevices() {
    if (!deviceEvents_) {
        uint32_t ignored = 0;
        deviceEvents_ = transport_->OpenEventSource(ignored);
    }
    // Cleared before enumerating, not after: a reader that loses its device during the enumeration
    // sets the flag again, and the next call looks anew.
    devicesStale_.store(false);
    std::vector<HidInterfaceInfo> interfaces;
    enumerations_.fetch_add(1);
    const uint32_t result = transport_->Enumerate(interfaces);
    if (result != HidSuccess) {
        // A failed attempt also drops the older list, so devices_ may be dereferenced only after
        // HidSuccess.
        ForgetDevicesLocked();
        return result;
    }
    devices_ = std::move(interfaces);
    return HidSuccess;
}

bool TuiHIDData::DevicesChangedSinceFound() {
    if (!deviceEvents_) {
        return false;
    }
    bool changed = false;
    // Whatever makes the source readable counts as a change, also events it cannot decode or
    // an overrun: finding the interfaces once too often costs little.
    for (int round = 0; round < 64; ++round) {
        // The zero timeout makes this a check without waiting. The limit of 64 rounds keeps a
        // source that stays readable from holding up the caller, who has devicesMutex_, without
        // end.
        pollfd wait{deviceEvents_->Fd(), POLLIN, 0};
        if (::poll(&wait, 1, 0) <= 0 || wait.revents == 0) {
            break;
        }
        changed = true;
        std::vector<HidDeviceEvent> events;
        if ((wait.revents & (POLLERR | POLLNVAL)) != 0 || !deviceEvents_->ReadEvents(events)) {
            deviceEvents_.reset(); // opened again with the next enumeration
            break;
        }
    }
    return changed;
}

int TuiHIDData::HidFindAndReadDevice(USAGE_AND_PAGE UsageAndPage, const std::string&) {
    if (stopEvent_ < 0) {
        return 0;
    }
    std::vector<HidInterfaceInfo> interfaces;
    {
        // Readers start after a plug event as a rule: always from a fresh enumeration.
        std::lock_guard lock(devicesMutex_);
        if (FindDevices() != HidSuccess) {
            return 0;
        }
        // Copied so that devicesMutex_ is free while streams open and threads start; each reader
        // can then take its device by move without emptying an entry of devices_.
        interfaces = *devices_;
    }
    ReclaimFinishedReaders();
    int started = 0;
    for (HidInterfaceInfo& device : interfaces) {
        if (!PassesIdFilter(device, {}, FHidDeviceList) ||
            FindCollection(device, UsageAndPage) == nullptr) {
            continue;
        }
        uint32_t result = 0;
        std::unique_ptr<HidInputStream> stream = transport_->OpenInput(device, result);
        if (!stream) {
            DebugLog("cannot read %s: error %u", device.Path.c_str(), result);
            continue;
        }
        auto reader = std::make_shared<HidReadThread>(*this, std::move(device), std::move(stream),
                                                      stopEvent_);
        reader->Start();
        std::lock_guard lock(readersMutex_);
        readers_.push_back(std::move(reader));
        ++started;
    }
    return started;
}

void TuiHIDData::HidStopRead() {
    std::vector<std::shared_ptr<HidReadThread>> stopping;
    {
        std::lock_guard lock(readersMutex_);
        stopping.swap(readers_);
    }
    if (stopEvent_ < 0) {
        return;
    }
    // One write serves all readers, because the eventfd stays readable until its counter is read.
    // That happens below, after the last Join; draining earlier could leave a reader that has not
    // reached its poll asleep.
    const uint64_t one = 1;
    if (::write(stopEvent_, &one, sizeof one) < 0) {
        DebugLog("cannot signal the readers: errno %d", errno);
    }
    for (const auto& reader : stopping) {
        reader->Join();
    }
    // Reset the signal so that readers started later wait again.
    uint64_t count = 0;
    // A read takes the whole counter and sets it to 0; the next one fails because the descriptor
    // is non-blocking, which ends the loop.
    while (::read(stopEvent_, &count, sizeof count) > 0) {
    }
}

int TuiHIDData::RunningReaderCount() {
    std::lock_guard lock(readersMutex_);
    return static_cast<int>(std::count_if(readers_.begin(), readers_.end(),
                                          [](const auto& reader) { return !reader->Finished(); }));
}

void TuiHIDData::ReclaimFinishedReaders() {
    std::vector<std::shared_ptr<HidReadThread>> finished;
    {
        std::lock_guard lock(readersMutex_);
        // Running readers move to the front in their old order. The finished ones are taken out
        // under the lock and joined outside it, so RunningReaderCount is not held up by a join.
        auto end = std::stable_partition(readers_.begin(), readers_.end(),
                                         [](const auto& reader) { return !reader->Finished(); });
        finished.assign(std::make_move_iterator(end), std::make_move_iterator(readers_.end()));
        readers_.erase(end, readers_.end());
    }
    for (const auto& reader : finished) {
        reader->Join();
    }
}

bool TuiHIDData::HidFindAndWriteDevice(THIDDataParam& ReportData) {
    return WriteOutputReport(ReportData, true);
}

bool TuiHIDData::HidFindAndWriteDeviceBYHID(THIDDataParam& ReportData) {
    return WriteOutputReport(ReportData, false);
}

// Writes to every interface with the collection and a large enough output report; the first
// writer also applies the identifier filter, the second filters by usage only.
bool TuiHIDData::WriteOutputReport(const THIDDataParam& ReportData, bool filterById) {
    if (ReportData.Data.DATASIZE == 0) {
        return false;
    }
    const std::vector<uint8_t> report = ReportBytes(ReportData.Data);
    // The answer is that of the last matching interface; without a match CallMatching gives
    // HidErrorNoMatchingDevice, hence false.
    return CallMatching(
               [&](const HidInterfaceInfo& device) {
                   const HidCollectionInfo* collection =
                       FindCollection(device, ReportData.UsageAndPage);
                   return (!filterById ||
                           PassesIdFilter(device, ReportData.DeviceID, FHidDeviceList)) &&
                          collection != nullptr &&
                          collection->OutputReportLength >= ReportData.Data.DATASIZE;
               },
               [&](const HidInterfaceInfo& device, uint32_t) {
                   return transport_->WriteOutput(device, report);
               }) == HidSuccess;
}

void TuiHIDData::Deliver(const std::string& deviceId, const std::string& path,
                         const HidInterfaceInfo& device, std::vector<uint8_t> report) {
    if (FastOnData() || !dispatcher_) {
        RaiseInputEvents(deviceId, path, device, report);
        return;
    }
    // The job may run after this component is gone: it checks first, on the main thread,
    // where the component is also destroyed.
    std::weak_ptr<Alive> alive = alive_;
    dispatcher_([alive, deviceId, path, device, report = std::move(report)] {
        if (auto owner = alive.lock()) {
            owner->owner->RaiseInputEvents(deviceId, path, device, report);
        }
    });
}

void TuiHIDData::RaiseInputEvents(const std::string& deviceId, const std::string& path,
                                  const HidInterfaceInfo& device,
                                  const std::vector<uint8_t>& report) {
    if (OnData) {
        // The report must hold at least its id. Data points into the report, so a handler that
        // needs the bytes later has to copy them; Size leaves out the id and is capped at 65535.
        OnData(deviceId, path, report[0], report.data() + 1,
               static_cast<uint16_t>(std::min<size_t>(report.size() - 1, 0xFFFF)));
    }
    if (OnParsedData) {
        OnParsedData(deviceId, path, report[0], ParseButtonData(device, report));
    }
}

// Compares the pressed buttons with those of the report before and returns one change: a released
// usage in the low 16 bits, a pressed one in the high 16, 0 for none. Going from {1} to {1, 2}
// gives 2 << 16 = 0x00020000, and back to {1} gives 2. When a report changes several usages, a
// release goes before a press.
uint32_t TuiHIDData::ParseButtonData(const HidInterfaceInfo& device,
                                     const std::vector<uint8_t>& report) {
    std::vector<uint16_t> pressed;
    for (const HidCollectionInfo& collection : device.Descriptor.Collections) {
        for (uint16_t usage : PressedButtonUsages(collection, report)) {
            if (std::find(pressed.begin(), pressed.end(), usage) == pressed.end()) {
                pressed.push_back(usage);
            }
        }
    }
    // previousUsages_ is shared by all readers, so it is compared and replaced under one lock.
    std::lock_guard lock(previousUsagesMutex_);
    uint32_t buttonData = 0;
    for (uint16_t usage : previousUsages_) {
        if (std::find(pressed.begin(), pressed.end(), usage) == pressed.end()) {
            buttonData = usage; // released
            break;
        }
    }
    if (buttonData == 0) {
        for (uint16_t usage : pressed) {
            if (std::find(previousUsages_.begin(), previousUsages_.end(), usage) ==
                previousUsages_.end()) {
                buttonData = uint32_t(usage) << 16; // newly pressed
                break;
            }
        }
    }
    previousUsages_ = std::move(pressed);
    return buttonData;
}

} // namespace zrv
