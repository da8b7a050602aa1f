/*
 * Builds a simulated USB mouse in umockdev and answers the system calls made on its device nodes
 * from a firmware model in this process. A client's ioctl or read arrives at a callback, which
 * finds the Node and passes it to State; State answers from the model, from queued reports or with
 * an injected failure. Data for a client is queued on a Node, and one byte written to its pty or
 * FIFO wakes poll(). One mutex guards the state: the public methods and the two request handlers
 * take it, and the State helpers they call rely on it being held.
 */
#include "HidrawTestBed.h"

#include "VirtualMouseModel.h"

#include <umockdev.h>

#include <linux/hidraw.h>
#include <linux/input.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace zrv::testing {

namespace {

constexpr int HidrawMajor = 243;
// Must stay outside the interface numbers 0 and 1: HandleIoctl tests for it before it uses the
// number as an index into the model's interfaces.
constexpr uint8_t DriverInterface = 0xFF; // marks the driver's node among the nodes
constexpr const char* UsbDevicePath = "pci0000:00/0000:00:14.0/usb1/1-1";
constexpr const char* ProductName = "ZRV Gaming Mouse";

// The mask keeps the result at four digits: 1 gives "0001", and 0x12345 gives "2345".
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

// Takes ownership of a string allocated by GLib, frees it and returns a copy. NULL becomes an
// empty string.
std::string TakeString(gchar* text) {
    std::string copy = text != nullptr ? text : "";
    g_free(text);
    return copy;
}

// umockdev takes NULL-terminated arrays of C strings (and does not change them).
std::vector<gchar*> CStrings(const std::vector<std::string>& texts) {
    // The pointers refer to the characters of `texts`, so that vector must outlive the result and
    // stay unchanged while it is used.
    std::vector<gchar*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(const_cast<gchar*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

// One /dev/hidrawN node of one plug. Nodes of earlier plugs stay (gone) for clients that still
// hold them open.
struct Node {
    uint8_t Interface = 0;
    std::string DevNode; // /dev/hidrawN
    std::string HidPath; // sysfs path of the HID device
    std::string RawPath; // sysfs path of the hidraw device
    int Master = -1;     // the pty whose other end is the node: it tells poll() a report waits
    // True while a readiness byte lies unread in the pty or FIFO. There is at most one however
    // many reports wait, so a single read clears it.
    bool Signalled = false;
    bool Gone = false;
    std::deque<std::vector<uint8_t>> Reports;
    UMockdevIoctlBase* Handler = nullptr;
    // Lets the C callbacks, which receive just the Node, reach the State that serves it.
    struct HidrawTestBed::State* Owner = nullptr;
};

struct HidrawTestBed::State {
    UMockdevTestbed* Testbed = nullptr;
    std::string Root;
    vmouse::VirtualMouseModel Model;
    // Not recursive: a State helper that locked it again would block on the lock its caller
    // already holds.
    mutable std::mutex Mutex;
    // AddDevices raises this before using it, so the first plug is 0 with minors 0 and 1, and the
    // second is 1 with minors 2 and 3.
    int Generation = -1;
    bool Plugged = false;
    std::string UsbPath;
    std::vector<std::string> InterfacePaths;
    // Nodes are added here and not erased while the test bed lives. Callbacks and Current hold
    // plain pointers to them, which stay valid when the vector grows because each Node has its own
    // allocation.
    std::vector<std::unique_ptr<Node>> Nodes; // every node ever made
    // Indexed by interface number and null while the mouse is unplugged. The driver node is kept
    // in Driver instead.
    Node* Current[2] = {nullptr, nullptr};
    int FailCount = 0;
    int FailErrno = 0;
    int ShortCount = 0;
    int ShortBytes = 0;
    int VanishAfter = 0;
    int FeatureCalls = 0;
    Node* Driver = nullptr;
    std::vector<std::string> DriverLog;

    void AddDevices();
    Node* AddNode(uint8_t interfaceNumber, const vmouse::InterfaceDescription& description);
    void MakeNodeFile(Node& node);
    void RemoveDevices(bool withUevents);
    void Signal(Node& node);
    void Drain(Node& node, UMockdevIoctlClient* client);
    void HandleIoctl(Node& node, UMockdevIoctlClient* client);
    void HandleRead(Node& node, UMockdevIoctlClient* client);
    long FeatureCall(Node& node, unsigned number, UMockdevIoctlData* buffer, int& error);
    void AttachHandler(Node& node);
    void HandleDriverIoctl(Node& node, UMockdevIoctlClient* client);
};

namespace {

// Returning TRUE tells umockdev that the request has been dealt with here, so its default handling
// does not run.
gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* node = static_cast<Node*>(data);
    node->Owner->HandleIoctl(*node, client);
    return TRUE;
}

gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* node = static_cast<Node*>(data);
    node->Owner->HandleRead(*node, client);
    return TRUE;
}

// Output reports: the mouse has none, so hidraw refuses writes.
gboolean OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer) {
    umockdev_ioctl_client_complete(client, -1, EINVAL);
    return TRUE;
}

// Follows the pointer the client passed to its ioctl and fetches `length` bytes from there. Null
// means the memory could not be reached, which the callers answer with EFAULT.
UMockdevIoctlData* Resolve(UMockdevIoctlClient* client, size_t length) {
    GError* error = nullptr;
    UMockdevIoctlData* data =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, length, &error);
    if (error != nullptr) {
        g_error_free(error);
        return nullptr;
    }
    return data;
}

} // namespace

// Builds the tree from the top down, since each device names its parent's sysfs path: USB device,
// interfaces, HID devices, hidraw devices. The lists alternate names and values.
void HidrawTestBed::State::AddDevices() {
    ++Generation;
    const std::string usbName = UsbDevicePath;
    std::vector<std::string> usbAttributes = {"idVendor",     Hex4(vmouse::VendorId),
                                              "idProduct",    Hex4(vmouse::ProductId),
                                              "manufacturer", "ZRV",
                                              "product",      ProductName,
                                              "serial",       "ZRV0001",
                                              "bcdDevice",    "0100",
                                              "busnum",       "1",
                                              "devnum",       std::to_string(2 + Generation)};
    // PRODUCT repeats the vendor, product and device release in hex without leading zeros. It is
    // plain text, as are HID_ID and MODALIAS in AddNode, so a change to the model's ids has to be
    // made there as well.
    std::vector<std::string> usbProperties = {"DEVTYPE", "usb_device", "PRODUCT", "1209/1/100"};
    UsbPath = TakeString(umockdev_testbed_add_devicev(Testbed, "usb", usbName.c_str(), nullptr,
                                                      CStrings(usbAttributes).data(),
                                                      CStrings(usbProperties).data()));
    InterfacePaths.clear();
    for (const vmouse::InterfaceDescription& description : vmouse::Interfaces()) {
        // The interface number is the index here, so the model may describe only interfaces 0 and
        // 1.
        Current[description.Number] = AddNode(description.Number, description);
    }
    Plugged = true;
}

Node* HidrawTestBed::State::AddNode(uint8_t number, const vmouse::InterfaceDescription& desc) {
    auto node = std::make_unique<Node>();
    node->Interface = number;
    node->Owner = this;
    // Two minors per plug keep the node names of different plugs apart: interface 1 of the second
    // plug gets 1 * 2 + 1 = 3, hence /dev/hidraw3.
    const int minor = Generation * 2 + number;
    const std::string interfaceName = "1-1:1." + std::to_string(number);
    std::vector<std::string> interfaceAttributes = {
        "bInterfaceNumber", "0" + std::to_string(number), "bInterfaceClass", "03"};
    // Class, subclass and protocol: 3 is HID, and 1/2 marks a boot mouse. The second interface
    // claims neither.
    std::vector<std::string> interfaceProperties = {"DEVTYPE", "usb_interface", "INTERFACE",
                                                    number == 0 ? "3/1/2" : "3/0/0"};
    const std::string interfacePath = TakeString(umockdev_testbed_add_devicev(
        Testbed, "usb", interfaceName.c_str(), UsbPath.c_str(),
        CStrings(interfaceAttributes).data(), CStrings(interfaceProperties).data()));
    InterfacePaths.push_back(interfacePath);

    const std::string hidName = "0003:1209:0001." + Hex4(static_cast<unsigned>(minor + 1));
    std::vector<std::string> none;
    std::vector<std::string> hidProperties = {
        "HID_ID",   "0003:00001209:00000001",
        "HID_NAME", std::string("ZRV ") + ProductName,
        "HID_PHYS", "usb-0000:00:14.0-1/input" + std::to_string(number),
        "HID_UNIQ", "ZRV0001",
        "MODALIAS", "hid:b0003g0001v00001209p00000001"};
    node->HidPath = TakeString(
        umockdev_testbed_add_devicev(Testbed, "hid", hidName.c_str(), interfacePath.c_str(),
                                     CStrings(none).data(), CStrings(hidProperties).data()));
    umockdev_testbed_set_attribute_binary(Testbed, node->HidPath.c_str(), "report_descriptor",
                                          const_cast<guint8*>(desc.ReportDescriptor.data()),
                                          static_cast<gint>(desc.ReportDescriptor.size()));

    node->DevNode = "/dev/hidraw" + std::to_string(minor);
    // The extra "hidraw/" puts the device two levels below its HID device. The "device" link below
    // therefore climbs three levels and comes back down through the HID name.
    const std::string rawName = "hidraw/hidraw" + std::to_string(minor);
    std::vector<std::string> rawAttributes = {"dev", std::to_string(HidrawMajor) + ":" +
                                                         std::to_string(minor)};
    std::vector<std::string> rawProperties = {"DEVNAME", node->DevNode,
                                              "MAJOR",   std::to_string(HidrawMajor),
                                              "MINOR",   std::to_string(minor)};
    node->RawPath = TakeString(umockdev_testbed_add_devicev(
        Testbed, "hidraw", rawName.c_str(), node->HidPath.c_str(), CStrings(rawAttributes).data(),
        CStrings(rawProperties).data()));
    // The kernel links a class device to its parent; the test bed does not.
    umockdev_testbed_set_attribute_link(Testbed, node->RawPath.c_str(), "device",
                                        ("../../../" + hidName).c_str());
    MakeNodeFile(*node);
    AttachHandler(*node);
    // Moving the pointer leaves the Node where it is, so the address already given to the handler
    // remains right.
    Nodes.push_back(std::move(node));
    return Nodes.back().get();
}

// The signals carry the bare address of the Node and do not keep it alive. It must stay at that
// address for as long as the handler can be called.
void HidrawTestBed::State::AttachHandler(Node& node) {
    node.Handler = umockdev_ioctl_base_new();
    g_signal_connect(node.Handler, "handle-ioctl", G_CALLBACK(OnIoctl), &node);
    g_signal_connect(node.Handler, "handle-read", G_CALLBACK(OnRead), &node);
    g_signal_connect(node.Handler, "handle-write", G_CALLBACK(OnWrite), &node);
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(Testbed, node.DevNode.c_str(), node.Handler, &error)) {
        // The message is copied before the error that owns it is freed.
        const std::string message = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot attach the ioctl handler: " + message);
    }
}

// The node is the far end of a pty in raw mode: poll() on it wakes when the master writes, and
// the reads themselves are answered by the handler with one whole report each.
void HidrawTestBed::State::MakeNodeFile(Node& node) {
    int slave = -1;
    char name[256] = {};
    if (::openpty(&node.Master, &slave, name, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    // Raw mode hands over the single byte at once. In the usual line mode it would wait for a
    // newline, and it would be echoed back.
    termios settings{};
    ::tcgetattr(node.Master, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(node.Master, TCSANOW, &settings);
    ::close(slave);
    const std::filesystem::path file = Root + node.DevNode;
    std::filesystem::create_directories(file.parent_path());
    // The link puts the pty under the node's name inside the test bed. The pty lasts as long as
    // the master, which stays open until the test bed is destroyed.
    std::filesystem::create_symlink(name, file);
}

// Runs both for Unplug and from inside a feature call, with the mutex held each time. Uevents go
// out while the device is still in sysfs, and children are removed before their parents.
void HidrawTestBed::State::RemoveDevices(bool withUevents) {
    for (Node*& node : Current) {
        if (node == nullptr) {
            continue;
        }
        if (withUevents) {
            umockdev_testbed_uevent(Testbed, node->RawPath.c_str(), "remove");
        }
        // The Node itself stays in Nodes, so a client that still has it open gets an error. Its
        // readiness byte is not drained either, as HandleRead answers EIO first, so poll() goes on
        // reporting it readable.
        node->Gone = true;
        Signal(*node); // a reader waiting in poll() learns at once
        umockdev_testbed_detach_ioctl(Testbed, node->DevNode.c_str(), nullptr);
        umockdev_testbed_remove_device(Testbed, node->RawPath.c_str());
        umockdev_testbed_remove_device(Testbed, node->HidPath.c_str());
        // `node` is a reference into Current, so this empties the slot.
        node = nullptr;
    }
    for (const std::string& path : InterfacePaths) {
        umockdev_testbed_remove_device(Testbed, path.c_str());
    }
    InterfacePaths.clear();
    if (withUevents) {
        umockdev_testbed_uevent(Testbed, UsbPath.c_str(), "remove");
    }
    umockdev_testbed_remove_device(Testbed, UsbPath.c_str());
    Plugged = false;
}

void HidrawTestBed::State::Signal(Node& node) {
    // The flag is set only when the byte was really written, so after a failed write the next
    // report tries again.
    if (!node.Signalled && ::write(node.Master, "r", 1) == 1) {
        node.Signalled = true;
    }
}

// Takes the readiness byte back out of the pty by running the client's own read once.
void HidrawTestBed::State::Drain(Node& node, UMockdevIoctlClient* client) {
    // A driver client usually asks by ioctl, and running that again would not take a byte out of
    // the FIFO. The byte is therefore read back on this side.
    if (node.Interface == DriverInterface) {
        char byte = 0;
        if (::read(node.Master, &byte, 1) == 1) { // both ends share the FIFO's buffer
            node.Signalled = false;
        }
        return;
    }
    int error = 0;
    GError* failure = nullptr;
    // The client's read puts the readiness byte in the client's own buffer. HandleRead must
    // therefore drain before it stores the report, or the byte would overwrite the report's start.
    umockdev_ioctl_client_execute(client, &error, &failure);
    g_clear_error(&failure);
    node.Signalled = false;
}

// Gives one whole report per call. With two reports queued, the first read leaves the readiness
// byte in place so that poll() wakes again, and the second removes it.
void HidrawTestBed::State::HandleRead(Node& node, UMockdevIoctlClient* client) {
    std::lock_guard lock(Mutex);
    if (node.Gone) {
        umockdev_ioctl_client_complete(client, -1, EIO);
        return;
    }
    if (node.Reports.empty()) {
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return;
    }
    std::vector<uint8_t> report = std::move(node.Reports.front());
    node.Reports.pop_front();
    if (node.Reports.empty()) {
        Drain(node, client);
    }
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // A report longer than the client's buffer is cut, and the rest is dropped, not kept for the
    // next read.
    const gint length = std::min<gint>(buffer->data_len, static_cast<gint>(report.size()));
    umockdev_ioctl_data_update(buffer, 0, report.data(), length);
    umockdev_ioctl_client_complete(client, length, 0);
}

void HidrawTestBed::State::HandleIoctl(Node& node, UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    const unsigned number = _IOC_NR(request);
    const size_t size = _IOC_SIZE(request);
    std::lock_guard lock(Mutex);
    // Comes before all else, so hidraw and driver nodes that were taken away answer the same error
    // to any request.
    if (node.Gone) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return;
    }
    if (node.Interface == DriverInterface) {
        HandleDriverIoctl(node, client);
        return;
    }
    if (_IOC_TYPE(request) != 'H') {
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return;
    }
    const auto descriptor = vmouse::Interfaces()[node.Interface].ReportDescriptor;
    long result = 0;
    int error = 0;
    // Asks for at least one byte, so a request of length zero gets a buffer too.
    UMockdevIoctlData* data = Resolve(client, std::max<size_t>(size, 1));
    if (data == nullptr) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    // Some hidraw requests carry the buffer length in their code. Comparing the number alone
    // matches them at any length, which is why the labels can use length 0.
    switch (number) {
    case _IOC_NR(HIDIOCGRDESCSIZE): {
        const int length = static_cast<int>(descriptor.size());
        std::memcpy(data->data, &length, sizeof length);
        break;
    }
    case _IOC_NR(HIDIOCGRDESC): {
        auto* out = reinterpret_cast<hidraw_report_descriptor*>(data->data);
        // The client sets `size` before the call, and it arrives with the fetched struct. A size
        // equal to the limit is already refused; a smaller one gets at most that many bytes.
        if (out->size >= HID_MAX_DESCRIPTOR_SIZE) {
            result = -1;
            error = EINVAL;
            break;
        }
        std::memcpy(out->value, descriptor.data(), std::min<size_t>(out->size, descriptor.size()));
        break;
    }
    case _IOC_NR(HIDIOCGRAWINFO): {
        hidraw_devinfo info{BUS_USB, static_cast<__s16>(vmouse::VendorId),
                            static_cast<__s16>(vmouse::ProductId)};
        std::memcpy(data->data, &info, sizeof info);
        break;
    }
    case _IOC_NR(HIDIOCGRAWNAME(0)): {
        const std::string name = std::string("ZRV ") + ProductName;
        // Counts the closing zero: the name has 20 characters, so up to 21 bytes are copied. A
        // buffer of 8 gets the first 8 without a terminator, and the result is 8.
        const size_t copied = std::min(size, name.size() + 1);
        std::memcpy(data->data, name.c_str(), copied);
        result = static_cast<long>(copied);
        break;
    }
    case _IOC_NR(HIDIOCSFEATURE(0)):
    case _IOC_NR(HIDIOCGFEATURE(0)):
        result = FeatureCall(node, number, data, error);
        break;
    default:
        result = -1;
        error = EINVAL;
    }
    umockdev_ioctl_client_complete(client, result, error);
}

// Injected faults come before the model, so a call they stop leaves the model untouched. They are
// tried in a fixed order: vanishing, then failing. Such calls are still counted in FeatureCalls.
long HidrawTestBed::State::FeatureCall(Node& node, unsigned number, UMockdevIoctlData* buffer,
                                       int& error) {
    ++FeatureCalls;
    // With 3 armed, two calls pass and the third takes the mouse away. Zero means nothing is
    // armed.
    if (VanishAfter > 0 && --VanishAfter == 0) {
        // `node` is still valid afterwards because the Node stays in Nodes, and HandleIoctl can
        // finish this client's request with the error.
        RemoveDevices(false);
        error = ENODEV;
        return -1;
    }
    if (FailCount > 0) {
        --FailCount;
        error = FailErrno;
        return -1;
    }
    std::span<uint8_t> report(buffer->data, static_cast<size_t>(buffer->data_len));
    const uint32_t result = number == _IOC_NR(HIDIOCSFEATURE(0))
                                ? Model.SetFeature(node.Interface, report)
                                : Model.GetFeature(node.Interface, report);
    // The model reports failure as an errno value, which is passed to the client as it is.
    if (result != 0) {
        error = static_cast<int>(result);
        return -1;
    }
    // Only a get that the model answered uses up the count. With 8 bytes to keep of a 65-byte
    // buffer, bytes 8 to 64 become zero and the result is 8.
    if (number == _IOC_NR(HIDIOCGFEATURE(0)) && ShortCount > 0) {
        --ShortCount;
        const size_t kept = std::min<size_t>(static_cast<size_t>(ShortBytes), report.size());
        std::fill(report.begin() + static_cast<long>(kept), report.end(), 0);
        return static_cast<long>(kept);
    }
    return buffer->data_len;
}

void HidrawTestBed::State::HandleDriverIoctl(Node& node, UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    const size_t size = _IOC_SIZE(request);
    // A request without data has no memory to fetch. `data` is then null, and the logging loop
    // below does not touch it because `size` is 0.
    UMockdevIoctlData* data = size > 0 ? Resolve(client, size) : nullptr;
    if (size > 0 && data == nullptr) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    // A request that both reads and writes is handled here too, so the bytes it sends in are not
    // recorded.
    if ((_IOC_DIR(request) & _IOC_READ) != 0) {
        if (node.Reports.empty()) {
            umockdev_ioctl_client_complete(client, -1, EAGAIN);
            return;
        }
        std::vector<uint8_t> chunk = std::move(node.Reports.front());
        node.Reports.pop_front();
        if (node.Reports.empty()) {
            Drain(node, client);
        }
        // A chunk longer than the request is cut: of 10 bytes for a request of 8, the last 2 are
        // lost.
        const size_t length = std::min(chunk.size(), size);
        std::memcpy(data->data, chunk.data(), length);
        umockdev_ioctl_client_complete(client, static_cast<long>(length), 0);
        return;
    }
    char code[24];
    // A request carrying the bytes 01 and ff is logged as its code in hex, then ": 01 ff".
    std::snprintf(code, sizeof code, "%lx:", request);
    std::string line = code;
    for (size_t i = 0; i < size; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02x", data->data[i]);
        line += byte;
    }
    DriverLog.push_back(line);
    umockdev_ioctl_client_complete(client, 0, 0);
}

HidrawTestBed::HidrawTestBed() : state_(std::make_unique<State>()) {
    state_->Testbed = umockdev_testbed_new();
    state_->Root = TakeString(umockdev_testbed_get_root_dir(state_->Testbed));
    std::lock_guard lock(state_->Mutex);
    state_->AddDevices();
}

// The test bed is released before the nodes its handlers point to. The Node objects themselves go
// later, when state_ is destroyed after this body.
HidrawTestBed::~HidrawTestBed() {
    g_object_unref(state_->Testbed);
    for (auto& node : state_->Nodes) {
        ::close(node->Master);
        g_object_unref(node->Handler);
    }
}

void HidrawTestBed::Unplug() {
    std::lock_guard lock(state_->Mutex);
    if (state_->Plugged) {
        state_->RemoveDevices(true);
    }
}

void HidrawTestBed::Plug() {
    std::lock_guard lock(state_->Mutex);
    if (state_->Plugged) {
        return;
    }
    state_->AddDevices(); // the test bed sends an "add" uevent for every device it adds
}

bool HidrawTestBed::Plugged() const {
    std::lock_guard lock(state_->Mutex);
    return state_->Plugged;
}

// The model performs the press even when the mouse is unplugged; its reports are then dropped
// because Current is empty.
void HidrawTestBed::Press(uint32_t button) {
    std::lock_guard lock(state_->Mutex);
    for (vmouse::InputReport& report : state_->Model.Press(button)) {
        Node* node = report.Interface < 2 ? state_->Current[report.Interface] : nullptr;
        if (node != nullptr) {
            node->Reports.push_back(std::move(report.Bytes));
            state_->Signal(*node);
        }
    }
}

// A new call replaces what is left of an earlier one, and a count of 0 cancels it.
void HidrawTestBed::FailNextFeatureCalls(int count, int error) {
    std::lock_guard lock(state_->Mutex);
    state_->FailCount = count;
    state_->FailErrno = error;
}

void HidrawTestBed::ShortenNextGetFeature(int count, int bytes) {
    std::lock_guard lock(state_->Mutex);
    state_->ShortCount = count;
    state_->ShortBytes = bytes;
}

void HidrawTestBed::VanishAfterFeatureCalls(int calls) {
    std::lock_guard lock(state_->Mutex);
    state_->VanishAfter = calls;
}

// Affects the nodes of the present plug. A later Plug makes new ptys, which need another call.
void HidrawTestBed::DenyAccess() {
    std::lock_guard lock(state_->Mutex);
    // Another user must be able to walk the test bed's folders to find the nodes at all.
    ::chmod(state_->Root.c_str(), 0755);
    for (Node* node : state_->Current) {
        if (node != nullptr) {
            ::chmod((state_->Root + node->DevNode).c_str(), 0); // follows the link to the pty
            // umockdev's preload connects to the node's ioctl socket before the real open
            // refuses; the socket must let the other user in for that refusal to be seen.
            ::chmod((state_->Root + "/ioctl" + node->DevNode).c_str(), 0777);
        }
    }
}

void HidrawTestBed::AddDriverNode(const std::string& name) {
    std::lock_guard lock(state_->Mutex);
    auto node = std::make_unique<Node>();
    node->Interface = DriverInterface;
    node->Owner = state_.get();
    node->DevNode = "/dev/" + name;
    const std::string file = state_->Root + node->DevNode;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // Fails when the name already exists, so the same node cannot be added twice without removing
    // it first.
    if (::mkfifo(file.c_str(), 0666) != 0) {
        throw std::runtime_error("mkfifo failed: " + std::string(std::strerror(errno)));
    }
    // Opening a FIFO for reading and writing does not wait for a peer, and lets Drain take back
    // the byte that Signal wrote. Without O_NONBLOCK, Drain would hang if the client had already
    // read that byte.
    node->Master = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // umockdev's preload treats a node as a device (and routes its ioctls to the handler)
    // only with a major:minor entry, which add_device makes for the hidraw nodes.
    const std::filesystem::path numbers = state_->Root + "/dev/.node/" + name;
    std::filesystem::create_directories(numbers.parent_path());
    // The link's text is the device number itself, not a path to a file. Its major differs from
    // the hidraw nodes' 243.
    std::filesystem::create_symlink("240:0", numbers);
    state_->AttachHandler(*node);
    state_->Driver = node.get();
    state_->Nodes.push_back(std::move(node));
}

// Without a driver node the chunk is dropped silently.
void HidrawTestBed::QueueDriverData(std::vector<uint8_t> chunk) {
    std::lock_guard lock(state_->Mutex);
    if (state_->Driver != nullptr) {
        state_->Driver->Reports.push_back(std::move(chunk));
        state_->Signal(*state_->Driver);
    }
}

std::vector<std::string> HidrawTestBed::DriverRequests() const {
    std::lock_guard lock(state_->Mutex);
    return state_->DriverLog;
}

void HidrawTestBed::RemoveDriverNode() {
    std::lock_guard lock(state_->Mutex);
    // Driver is cleared first, so a second call does nothing. The Node lives on in Nodes for
    // clients that still have it open.
    Node* node = std::exchange(state_->Driver, nullptr);
    if (node == nullptr) {
        return;
    }
    node->Gone = true;
    state_->Signal(*node);
    umockdev_testbed_detach_ioctl(state_->Testbed, node->DevNode.c_str(), nullptr);
    ::unlink((state_->Root + node->DevNode).c_str());
    ::unlink((state_->Root + "/dev/.node/" + node->DevNode.substr(5)).c_str());
}

std::string HidrawTestBed::NodePath(uint8_t interfaceNumber) const {
    std::lock_guard lock(state_->Mutex);
    // The mask keeps the index within the two slots: 2 is taken as 0, and 3 as 1.
    const Node* node = state_->Current[interfaceNumber & 1];
    return node != nullptr ? node->DevNode : std::string();
}

std::string HidrawTestBed::HidrawSysPath(uint8_t interfaceNumber) const {
    std::lock_guard lock(state_->Mutex);
    const Node* node = state_->Current[interfaceNumber & 1];
    return node != nullptr ? node->RawPath : std::string();
}

// Needs no lock, as Root is set once in the constructor and not changed later.
std::string HidrawTestBed::RootDir() const {
    return state_->Root;
}

std::vector<uint8_t> HidrawTestBed::Dump(uint32_t address, uint32_t length) const {
    std::lock_guard lock(state_->Mutex);
    // A range the model does not answer for gives an empty vector.
    return state_->Model.Dump(address, length).value_or(std::vector<uint8_t>{});
}

std::vector<std::string> HidrawTestBed::Log() const {
    std::lock_guard lock(state_->Mutex);
    return state_->Model.Log();
}

int HidrawTestBed::FeatureCalls() const {
    std::lock_guard lock(state_->Mutex);
    return state_->FeatureCalls;
}

std::vector<std::string> AsUserWithoutAccess(std::vector<std::string> argv) {
    if (::geteuid() != 0) {
        return argv;
    }
    // Root's extra groups are dropped as well, since they could still grant access. The "--" keeps
    // setpriv from reading the program's own options.
    std::vector<std::string> command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                        "--clear-groups", "--"};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

std::string WhyNotRunnableWithoutAccess(const std::string& program) {
    if (::geteuid() != 0) {
        return {};
    }
    // Walks from the program up to, but not including, the root folder. For /root/build/tool with
    // /root at mode 0700, the first two pass and "/root" is reported. A relative path ends when
    // its parent is empty, so the folders above its start are not looked at.
    for (std::filesystem::path at = program; !at.empty() && at != at.root_path();
         at = at.parent_path()) {
        struct stat info {};
        // A path that cannot be examined, such as a program that was not built, is reported as
        // closed too.
        if (::stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
            return at.string() + " is closed to other users";
        }
    }
    return {};
}

} // namespace zrv::testing
