/*
 * Reaches real HID interfaces through hidraw nodes. Feature and output reports go through hidapi
 * handles that Node opens on first use and keeps by path; nodesMutex_ is held for the whole call,
 * so these calls run one after another. A failed transfer closes its handle, and the next call for
 * that path opens a new one. Input streams and access checks open the node themselves and share
 * nothing with the kept handles. Plug events come from a udev monitor that the returned event
 * source owns.
 */
#include "device/HidrawTransport.h"

#include "common/DebugLog.h"
#include "device/HidLibraries.h"
#include "device/HidTypes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zrv {

namespace {

// Equals the parser's own size limit. Sixteen chunks of 4096 bytes make exactly this amount, so
// reading never passes it.
constexpr size_t MaxDescriptorFileBytes = 65536;

// A device that went away shows up as a missing node or as one of these.
uint32_t OpenFailureResult(int error) {
    // An error of 0 means that the open failed without setting errno, which Node clears
    // beforehand; it counts as a device that is gone.
    if (error == ENOENT || error == ENXIO || error == ENODEV || error == 0) {
        return HidErrorDeviceNotConnected;
    }
    return static_cast<uint32_t>(error);
}

// For a node that was already open, so ENOENT is not taken as a missing device here. EIO is passed
// on unchanged; only the input stream reads it as a disconnect.
uint32_t IoFailureResult(int error) {
    if (error == ENODEV || error == ENXIO || error == ESHUTDOWN || error == 0) {
        return HidErrorDeviceNotConnected;
    }
    return static_cast<uint32_t>(error);
}

// Finds the descriptor by the node's name: /dev/hidraw3 leads to
// /sys/class/hidraw/hidraw3/device/report_descriptor.
std::vector<uint8_t> ReadSysfsDescriptor(const std::string& devicePath) {
    const std::string node = std::filesystem::path(devicePath).filename().string();
    std::ifstream in("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    std::vector<uint8_t> bytes;
    char chunk[4096];
    while (in && bytes.size() < MaxDescriptorFileBytes) {
        in.read(chunk, sizeof chunk);
        // The last read usually fills only part of the chunk, so gcount decides how much is taken.
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    return bytes;
}

// Owns the descriptor it is given and closes it when destroyed. One read returns one report, so
// the buffer must hold the longest; 64 bytes is the least it gets, even when the descriptor names
// no input report.
class HidrawInputStream : public HidInputStream {
public:
    HidrawInputStream(int fd, bool usesReportIds, size_t reportLength)
        : fd_(fd), usesReportIds_(usesReportIds), buffer_(std::max<size_t>(reportLength, 64)) {}
    ~HidrawInputStream() override { ::close(fd_); }
    int Fd() const override { return fd_; }
    uint32_t Read(std::vector<uint8_t>& report, size_t& size) override {
        size = 0;
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // Nothing was read and size is still 0, so the reader goes back to poll(); report
                // is left untouched.
                return HidSuccess;
            }
            // hidraw answers EIO once its device is gone.
            return errno == EIO ? HidErrorDeviceNotConnected : IoFailureResult(errno);
        }
        if (got == 0) {
            return HidErrorDeviceNotConnected;
        }
        report.clear();
        // hidraw delivers the id byte only for devices that use report ids. Without them, 8 bytes
        // read become a 9-byte report that starts with 0, the form PressedButtonUsages expects.
        if (!usesReportIds_) {
            report.push_back(0); // the report id byte that Windows puts first
        }
        report.insert(report.end(), buffer_.begin(), buffer_.begin() + got);
        size = report.size();
        return HidSuccess;
    }

private:
    int fd_;
    bool usesReportIds_;
    std::vector<uint8_t> buffer_;
};

// Takes over one reference each to the context and the monitor and drops them at the end, the
// monitor first because it was made from the context.
class UdevEventSource : public HidEventSource {
public:
    UdevEventSource(const UdevFunctions& lib, udev* context, udev_monitor* monitor)
        : lib_(lib), udev_(context), monitor_(monitor) {}
    ~UdevEventSource() override {
        lib_.monitor_unref(monitor_);
        lib_.unref(udev_);
    }
    int Fd() const override { return lib_.monitor_get_fd(monitor_); }
    bool ReadEvents(std::vector<HidDeviceEvent>& events) override {
        // Receiving returns null once nothing is queued, which ends the drain.
        while (udev_device* device = lib_.monitor_receive_device(monitor_)) {
            const char* action = lib_.device_get_action(device);
            const std::string_view what = action != nullptr ? action : "";
            if (what == "add") {
                events.push_back(HidDeviceEvent::Arrival);
            } else if (what == "remove") {
                events.push_back(HidDeviceEvent::Removal);
            }
            // Sent for every action: "add" gives Arrival and then Change, while an action other
            // than "add" or "remove" gives Change alone.
            events.push_back(HidDeviceEvent::Change);
            // Must stay last in the loop, because the action text belongs to the device and what
            // still points at it.
            lib_.device_unref(device);
        }
        return true;
    }

private:
    // A reference is enough, since the table is static and lasts as long as the process.
    const UdevFunctions& lib_;
    udev* udev_;
    udev_monitor* monitor_;
};

// hidapi's table, once a node is open (which needs it).
const HidapiFunctions& Hidapi() {
    return *HidapiLibrary();
}

} // namespace

// hidapi is opened by the first call that needs a device.
HidrawTransport::HidrawTransport() = default;

// hid_exit would break other instances.
HidrawTransport::~HidrawTransport() {
    // With no node open this does not touch hidapi, so destroying an unused transport does not
    // load the library.
    CloseDevices();
}

// Returns the kept handle for the path or opens one. The caller must hold nodesMutex_ for as long
// as it uses the handle, because CloseDevices on another thread would close it. On nullptr, result
// holds the reason; failures are not remembered, so the next call tries again.
hid_device* HidrawTransport::Node(const std::string& path, uint32_t& result) {
    result = HidSuccess;
    if (auto kept = nodes_.find(path); kept != nodes_.end()) {
        return kept->second;
    }
    if (HidapiLibrary() == nullptr) {
        result = ELIBACC;
        return nullptr;
    }
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    hid_device* device = Hidapi().open_path(path.c_str());
    if (device == nullptr) {
        result = OpenFailureResult(errno);
        return nullptr;
    }
    opens_.fetch_add(1);
    nodes_.emplace(path, device);
    return device;
}

// Also needs nodesMutex_ held by the caller. A path without a kept handle is ignored.
void HidrawTransport::CloseNode(const std::string& path) {
    if (auto kept = nodes_.find(path); kept != nodes_.end()) {
        Hidapi().close(kept->second);
        nodes_.erase(kept);
    }
}

void HidrawTransport::CloseDevices() {
    std::lock_guard lock(nodesMutex_);
    for (auto& [path, device] : nodes_) {
        Hidapi().close(device);
    }
    nodes_.clear();
}

// Replaces the list with the interfaces present now. It opens no kept handle and so takes no lock.
uint32_t HidrawTransport::Enumerate(std::vector<HidInterfaceInfo>& interfaces) {
    interfaces.clear();
    const HidapiFunctions* hid = HidapiLibrary();
    if (hid == nullptr) {
        return ELIBACC;
    }
    // Zero for both vendor and product matches every device.
    hid_device_info* list = hid->enumerate(0, 0);
    std::set<std::string> seen; // hidapi may list one node once per collection
    for (hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
        if (entry->path == nullptr || !seen.insert(entry->path).second) {
            continue;
        }
        auto descriptor = ParseReportDescriptor(ReadSysfsDescriptor(entry->path));
        // One interface with a malformed descriptor is skipped and does not fail the whole
        // listing.
        if (!descriptor) {
            DebugLog("%s: unreadable report descriptor, skipped", entry->path);
            continue;
        }
        HidInterfaceInfo info;
        info.Path = entry->path;
        info.VendorId = entry->vendor_id;
        info.ProductId = entry->product_id;
        info.InterfaceNumber = entry->interface_number;
        info.HardwareIds = MakeHardwareIds(info.VendorId, info.ProductId, info.InterfaceNumber);
        info.Descriptor = std::move(*descriptor);
        interfaces.push_back(std::move(info));
    }
    // The path was copied into each info above, so the list and its strings can go.
    hid->free_enumeration(list);
    return HidSuccess;
}

uint32_t HidrawTransport::SetFeature(const HidInterfaceInfo& device,
                                     std::span<const uint8_t> report) {
    std::lock_guard lock(nodesMutex_);
    uint32_t result = HidSuccess;
    hid_device* node = Node(device.Path, result);
    if (node == nullptr) {
        return result;
    }
    errno = 0;
    if (Hidapi().send_feature_report(node, report.data(), report.size()) < 0) {
        result = IoFailureResult(errno);
        // The handle is dropped after any failure, whatever its cause. The failed report is not
        // sent again here; that is left to the caller.
        CloseNode(device.Path);
    }
    return result;
}

// report must hold at least the id byte, which tells the device which report is wanted. Its size
// is the full length expected, id included.
uint32_t HidrawTransport::GetFeature(const HidInterfaceInfo& device, std::span<uint8_t> report) {
    std::lock_guard lock(nodesMutex_);
    uint32_t result = HidSuccess;
    hid_device* node = Node(device.Path, result);
    if (node == nullptr) {
        return result;
    }
    // The answer goes to a separate buffer first, so a failed or short transfer cannot leave the
    // caller's report half overwritten.
    std::vector<uint8_t> buffer(report.size(), 0);
    buffer[0] = report[0];
    errno = 0;
    const int got = Hidapi().get_feature_report(node, buffer.data(), buffer.size());
    if (got < 0) {
        result = IoFailureResult(errno);
        CloseNode(device.Path);
        return result;
    }
    // A shorter answer than the report is a fault of the device, not a report whose tail is
    // zero: the caller's buffer stays as it was.
    if (static_cast<size_t>(got) < report.size()) {
        DebugLog("%s: feature report %u answered %d of %zu bytes", device.Path.c_str(), report[0],
                 got, report.size());
        // The handle stays open here, unlike after a failed call, since the node itself did
        // answer.
        return EPROTO;
    }
    std::copy(buffer.begin(), buffer.end(), report.begin());
    return HidSuccess;
}

uint32_t HidrawTransport::WriteOutput(const HidInterfaceInfo& device,
                                      std::span<const uint8_t> report) {
    std::lock_guard lock(nodesMutex_);
    uint32_t result = HidSuccess;
    hid_device* node = Node(device.Path, result);
    if (node == nullptr) {
        return result;
    }
    errno = 0;
    if (Hidapi().write(node, report.data(), report.size()) < 0) {
        result = IoFailureResult(errno);
        CloseNode(device.Path);
    }
    return result;
}

// Opens a descriptor of its own rather than using a kept handle, so a reader waiting for input
// does not hold up feature calls and CloseDevices does not end it. Non-blocking mode makes a read
// with nothing queued return at once.
std::unique_ptr<HidInputStream> HidrawTransport::OpenInput(const HidInterfaceInfo& device,
                                                           uint32_t& result) {
    const int fd = ::open(device.Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result = OpenFailureResult(errno);
        return nullptr;
    }
    size_t longest = 0;
    for (const auto& collection : device.Descriptor.Collections) {
        // One stream carries the reports of all the node's collections, so the longest of them
        // sizes the buffer.
        longest = std::max<size_t>(longest, collection.InputReportLength);
    }
    result = HidSuccess;
    return std::make_unique<HidrawInputStream>(fd, device.Descriptor.UsesReportIds, longest);
}

// Tries a real open for reading and writing and closes it again. The errno value is returned
// unmapped, so a missing node answers ENOENT here and not HidErrorDeviceNotConnected.
uint32_t HidrawTransport::CheckAccess(const HidInterfaceInfo& device) {
    const int fd = ::open(device.Path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return static_cast<uint32_t>(errno);
    }
    ::close(fd);
    return HidSuccess;
}

// Until the event source is built at the end, the context and monitor belong to this function, so
// each failure below releases what exists by then.
std::unique_ptr<HidEventSource> HidrawTransport::OpenEventSource(uint32_t& result) {
    const UdevFunctions* lib = UdevLibrary();
    if (lib == nullptr) {
        result = ELIBACC;
        return nullptr;
    }
    udev* context = lib->new_context();
    if (context == nullptr) {
        result = ENOMEM;
        return nullptr;
    }
    // Without a udev daemon nothing is re-broadcast on the "udev" group: listen to the
    // kernel's own uevents then.
    struct stat info {};
    const bool daemonRunning = ::stat("/run/udev/control", &info) == 0;
    udev_monitor* monitor =
        lib->monitor_new_from_netlink(context, daemonRunning ? "udev" : "kernel");
    if (monitor == nullptr) {
        result = errno != 0 ? static_cast<uint32_t>(errno) : EIO;
        lib->unref(context);
        return nullptr;
    }
    // Set before receiving is enabled, so events of other subsystems do not get queued first. The
    // null device type accepts any type within hidraw.
    lib->monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr);
    if (lib->monitor_enable_receiving(monitor) < 0) {
        result = EIO;
        lib->monitor_unref(monitor);
        lib->unref(context);
        return nullptr;
    }
    result = HidSuccess;
    return std::make_unique<UdevEventSource>(*lib, context, monitor);
}

} // namespace zrv
