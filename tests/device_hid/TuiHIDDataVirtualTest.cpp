// TuiHIDData over the virtual transport against a real zrv-virtual-mouse process.
#include "ProgramRunner.h"
#include "VirtualMouseProcess.h"

#include "device/TuiHIDData.h"
#include "device/VirtualTransport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace zrv {
namespace {

using testing::VirtualMouseProcess;

const std::string VendorInterfaceId = "HID\\VID_1209&PID_0001&MI_01";
const std::string MouseInterfaceId = "HID\\VID_1209&PID_0001&MI_00";
constexpr USAGE_AND_PAGE MouseCollection{2, 1};

// A feature report of the vendor protocol: the report id, header bytes, payload, zeros.
THIDDataParam FeatureReport(uint8_t reportId, uint32_t size, std::vector<uint8_t> bytesAfterId) {
    THIDDataParam param;
    param.UsageAndPage = VendorCollection;
    param.Data.ReportID = reportId;
    param.Data.DATASIZE = size;
    bytesAfterId.resize(size - 1, 0);
    param.Data.DATAReally = std::move(bytesAfterId);
    return param;
}

// Block write of `data` at `address` in a 64-byte report.
THIDDataParam WriteBlockReport(uint16_t address, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {2,
                                  static_cast<uint8_t>(address),
                                  static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(data.size()),
                                  0,
                                  0xFA,
                                  0xFA};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return FeatureReport(3, 64, bytes);
}

THIDDataParam ReadBlockRequest(uint16_t address, uint8_t length) {
    return FeatureReport(2, 16,
                         {3, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                          length, 0, 0xFA, 0xFA});
}

class TuiHIDDataVirtualTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mouse.Started()); }
    std::unique_ptr<TuiHIDData> MakeHid(std::vector<std::string> list = {VendorInterfaceId,
                                                                         MouseInterfaceId}) {
        return std::make_unique<TuiHIDData>(std::move(list),
                                            std::make_unique<VirtualTransport>(mouse.SocketPath()));
    }
    std::string Dump(uint32_t address, uint32_t length) {
        std::string output;
        EXPECT_EQ(mouse.Control({"dump", std::to_string(address), std::to_string(length)}, &output),
                  0);
        return output;
    }
    VirtualMouseProcess mouse;
};

TEST_F(TuiHIDDataVirtualTest, FeatureWriteStoresAndTwoPassReadReturnsTheBytes) {
    auto hid = MakeHid();
    THIDDataParam write = WriteBlockReport(79, {0x05, 0x02, 0x01, 0x14});
    ASSERT_EQ(hid->HidFindAndSetFeatureReport(write), HidSuccess);
    EXPECT_NE(write.DeviceHandle, 0u);
    EXPECT_EQ(Dump(79, 4), "05 02 01 14\n");

    THIDDataParam request = ReadBlockRequest(79, 4);
    ASSERT_EQ(hid->HidFindAndSetFeatureReport(request), HidSuccess);
    THIDDataParam answer = FeatureReport(2, 16, {3, 79, 0, 4, 0, 0xFA, 0xFA, 0xFA, 0xFA});
    ASSERT_EQ(hid->HidFindAndGetFeatureReport(answer), HidSuccess);
    EXPECT_EQ(answer.Data.ReportID, 2);
    const std::vector<uint8_t> expected = {3, 79, 0, 4, 0, 0xFA, 0xFA, 0x05, 0x02, 0x01, 0x14};
    EXPECT_EQ(std::vector<uint8_t>(answer.Data.DATAReally.begin(),
                                   answer.Data.DATAReally.begin() + expected.size()),
              expected);

    std::string log;
    ASSERT_EQ(mouse.Control({"log"}, &log), 0);
    EXPECT_EQ(log, "write 79 4\nread 79 4\n");
}

TEST_F(TuiHIDDataVirtualTest, ReportLongerThanTheCollectionsFeatureReportsMatchesNothing) {
    auto hid = MakeHid();
    THIDDataParam tooLong = FeatureReport(6, 4097, {1, 1});
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(tooLong), HidErrorNoMatchingDevice);
    THIDDataParam empty = FeatureReport(2, 16, {});
    empty.Data.DATASIZE = 0;
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(empty), HidErrorInvalidRequest);
}

TEST_F(TuiHIDDataVirtualTest, DevicePresenceFollowsListCollectionAndPlugState) {
    struct Case {
        std::vector<std::string> list;
        std::string deviceId;
        USAGE_AND_PAGE usage;
        bool exists;
    };
    const Case cases[] = {
        {{VendorInterfaceId}, "", VendorCollection, true},
        {{"hid\\vid_1209&pid_0001&mi_01"}, "", VendorCollection, true}, // letter case
        {{"HID\\VID_1209&PID_0001"}, "", VendorCollection, true},       // second identifier
        {{}, "", VendorCollection, true},                               // empty list: any
        {{"HID\\VID_1209&PID_0002"}, "", VendorCollection, false},
        {{"HID\\VID_1209&PID_0001&MI_0"}, "", VendorCollection, false}, // whole ids only
        {{MouseInterfaceId}, "", VendorCollection, false}, // listed interface lacks the collection
        {{MouseInterfaceId}, "*", MouseCollection, true},
        {{"HID\\VID_FFFF&PID_FFFF"}, VendorInterfaceId, VendorCollection, true}, // by DeviceID
        {{VendorInterfaceId}, MouseInterfaceId, VendorCollection, false},
    };
    for (const Case& each : cases) {
        auto hid = MakeHid(each.list);
        THIDDataParam param;
        param.UsageAndPage = each.usage;
        param.DeviceID = each.deviceId;
        EXPECT_EQ(hid->IsDeviceExist(param), each.exists)
            << (each.list.empty() ? "(empty)" : each.list.front()) << " / " << each.deviceId;
    }
    auto hid = MakeHid();
    THIDDataParam vendor;
    vendor.UsageAndPage = VendorCollection;
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    EXPECT_FALSE(hid->IsDeviceExist(vendor));
    ASSERT_EQ(mouse.Control({"plug"}), 0);
    EXPECT_TRUE(hid->IsDeviceExist(vendor));
    mouse.Stop();
    EXPECT_FALSE(hid->IsDeviceExist(vendor));
}

TEST_F(TuiHIDDataVirtualTest, InjectedFaultsAreReturnedThenCallsSucceedAgain) {
    auto hid = MakeHid();
    ASSERT_EQ(mouse.Control({"fail-next", "2", "5"}), 0);
    THIDDataParam write = WriteBlockReport(67, {3});
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(write), 5u);
    THIDDataParam get = FeatureReport(2, 16, {});
    EXPECT_EQ(hid->HidFindAndGetFeatureReport(get), 5u);
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(write), HidSuccess);
    EXPECT_EQ(Dump(67, 1), "03\n");

    ASSERT_EQ(mouse.Control({"delay", "50"}), 0);
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(write), HidSuccess);
    ASSERT_EQ(mouse.Control({"delay", "0"}), 0);
}

TEST_F(TuiHIDDataVirtualTest, AnAnswerLaterThanTheDeadlineFailsTheCall) {
    auto hid = MakeHid();
    ASSERT_EQ(mouse.Control({"delay", "2500"}), 0);
    THIDDataParam write = WriteBlockReport(67, {3});
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(write), static_cast<uint32_t>(ETIMEDOUT));
    THIDDataParam get = FeatureReport(2, 16, {});
    EXPECT_EQ(hid->HidFindAndGetFeatureReport(get), static_cast<uint32_t>(ETIMEDOUT));
    ASSERT_EQ(mouse.Control({"delay", "0"}), 0);
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(write), HidSuccess);
}

TEST_F(TuiHIDDataVirtualTest, VanishedDeviceFailsAtOnce) {
    auto hid = MakeHid();
    THIDDataParam write = WriteBlockReport(67, {1});
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(write), HidErrorNoMatchingDevice);
    // A device that disappears between enumeration and the call answers "not connected".
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_EQ(mouse.Control({"plug"}), 0);
    ASSERT_EQ(hid->Transport().Enumerate(interfaces), HidSuccess);
    ASSERT_EQ(interfaces.size(), 2u);
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    std::vector<uint8_t> report(64, 0);
    report[0] = 3;
    EXPECT_EQ(hid->Transport().SetFeature(interfaces[1], report), HidErrorDeviceNotConnected);
    mouse.Stop();
    EXPECT_EQ(hid->Transport().SetFeature(interfaces[1], report), HidErrorDeviceNotConnected);
}

// The interfaces are found once and one connection carries every call, until a plug event
// says that the mouse changed.
TEST_F(TuiHIDDataVirtualTest, CallsShareOneEnumerationAndOneConnectionUntilAPlugEvent) {
    auto transport = std::make_unique<VirtualTransport>(mouse.SocketPath());
    VirtualTransport& link = *transport;
    TuiHIDData hid({}, std::move(transport));
    THIDDataParam write = WriteBlockReport(67, {3});
    THIDDataParam vendor;
    vendor.UsageAndPage = VendorCollection;
    for (int call = 0; call < 20; ++call) {
        ASSERT_TRUE(hid.IsDeviceExist(vendor));
        ASSERT_EQ(hid.HidFindAndSetFeatureReport(write), HidSuccess) << call;
        THIDDataParam get = ReadBlockRequest(67, 1);
        ASSERT_EQ(hid.HidFindAndGetFeatureReport(get), HidSuccess) << call;
    }
    EXPECT_EQ(hid.EnumerationCount(), 1u);
    EXPECT_EQ(link.RequestConnectionCount(), 1u);

    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    EXPECT_FALSE(hid.IsDeviceExist(vendor));
    EXPECT_EQ(hid.HidFindAndSetFeatureReport(write), HidErrorNoMatchingDevice);
    ASSERT_EQ(mouse.Control({"plug"}), 0);
    EXPECT_EQ(hid.HidFindAndSetFeatureReport(write), HidSuccess);
    EXPECT_EQ(link.RequestConnectionCount(), 1u);
}

// A server that ended and came back on the same socket between two calls: the kept
// connection is replaced once, within the call, and the call goes through.
TEST(TuiHIDDataVirtualRestart, ARestartedServerIsReconnectedOnce) {
    char pattern[] = "/tmp/zrv-vmouse-restart-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path socket = folder / "socket";
    const auto serve = [&] {
        testing::BackgroundProgram server =
            testing::StartProgram({testing::BuiltProgram("zrv-virtual-mouse"), "serve", "--state",
                                   (folder / "state").string()},
                                  {"ZRV_VIRTUAL_MOUSE_SOCKET=" + socket.string()});
        char byte = 0;
        while (server.Pid > 0 && ::read(server.Output, &byte, 1) == 1 && byte != '\n') {
        } // the "serving" line: the socket is ready
        return server;
    };
    testing::BackgroundProgram server = serve();
    ASSERT_GT(server.Pid, 0);
    VirtualTransport link(socket);
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_EQ(link.Enumerate(interfaces), HidSuccess);
    ASSERT_EQ(interfaces.size(), 2u);
    std::vector<uint8_t> notify(16, 0);
    notify[0] = 2;
    notify[1] = 1; // the notify command
    EXPECT_EQ(link.SetFeature(interfaces[1], notify), HidSuccess);
    testing::StopProgram(server);
    server = serve();
    ASSERT_GT(server.Pid, 0);
    EXPECT_EQ(link.SetFeature(interfaces[1], notify), HidSuccess);
    EXPECT_EQ(link.SetFeature(interfaces[1], notify), HidSuccess);
    EXPECT_EQ(link.RequestConnectionCount(), 2u);
    testing::StopProgram(server);
    std::filesystem::remove_all(folder);
}

TEST_F(TuiHIDDataVirtualTest, ListsBothInterfacesWithTheirCollections) {
    auto hid = MakeHid({});
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_EQ(hid->ListInterfaces(interfaces), HidSuccess);
    ASSERT_EQ(interfaces.size(), 2u);
    EXPECT_EQ(interfaces[0].HardwareIds,
              (std::vector<std::string>{MouseInterfaceId, "HID\\VID_1209&PID_0001"}));
    const HidCollectionInfo& vendor = interfaces[1].Descriptor.Collections.at(0);
    EXPECT_EQ(vendor.UsagePage, 0xFFA0);
    EXPECT_EQ(vendor.FeatureReportLength, 4096u);
    EXPECT_EQ(vendor.InputReportLength, 8u);
}

// Collects input events; waits for them without any timing assertion.
class EventRecorder {
public:
    struct Event {
        std::string deviceId;
        uint8_t reportId;
        std::vector<uint8_t> data;
    };
    void Attach(TuiHIDData& hid) {
        hid.OnData = [this](const std::string& id, const std::string&, uint8_t reportId,
                            const uint8_t* data, uint16_t size) {
            std::lock_guard lock(mutex_);
            events_.push_back({id, reportId, std::vector<uint8_t>(data, data + size)});
            changed_.notify_all();
        };
        hid.OnParsedData = [this](const std::string&, const std::string&, uint8_t,
                                  uint32_t buttonData) {
            std::lock_guard lock(mutex_);
            buttons_.push_back(buttonData);
            changed_.notify_all();
        };
        hid.OnDeviceNotConnected = [this](const std::string& id, const std::string&) {
            std::lock_guard lock(mutex_);
            gone_.push_back(id);
            changed_.notify_all();
        };
    }
    bool WaitForEvents(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return events_.size() >= count; });
    }
    bool WaitForGone(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return gone_.size() >= count; });
    }
    std::vector<Event> Events() {
        std::lock_guard lock(mutex_);
        return {events_.begin(), events_.end()};
    }
    std::vector<uint32_t> Buttons() {
        std::lock_guard lock(mutex_);
        return buttons_;
    }
    std::vector<std::string> Gone() {
        std::lock_guard lock(mutex_);
        return gone_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> events_;
    std::vector<uint32_t> buttons_;
    std::vector<std::string> gone_;
};

// Profile 0's button table: button 0 notifies with mask 0x030201, button 1 switches the
// profile, button 2 is a left click.
void WriteButtonTable(TuiHIDData& hid) {
    THIDDataParam table = WriteBlockReport(144, {3, 19, 1, 2, 3, 13, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_EQ(hid.HidFindAndSetFeatureReport(table), HidSuccess);
}

TEST_F(TuiHIDDataVirtualTest, ReaderDeliversVendorReportsWithIdAndSevenDataBytes) {
    auto hid = MakeHid();
    WriteButtonTable(*hid);
    EventRecorder recorder;
    recorder.Attach(*hid);
    ASSERT_EQ(hid->HidFindAndReadDevice(VendorCollection), 1);
    ASSERT_EQ(mouse.Control({"press", "0"}), 0);
    ASSERT_EQ(mouse.Control({"press", "1"}), 0);
    ASSERT_TRUE(recorder.WaitForEvents(2));
    const auto events = recorder.Events();
    EXPECT_EQ(events[0].deviceId, VendorInterfaceId);
    EXPECT_EQ(events[0].reportId, 7);
    EXPECT_EQ(events[0].data, (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(events[1].reportId, 8);
    EXPECT_EQ(events[1].data, (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0}));
    hid->HidStopRead();
    EXPECT_EQ(hid->RunningReaderCount(), 0);
    EXPECT_TRUE(recorder.Gone().empty());
}

TEST_F(TuiHIDDataVirtualTest, ParsedDataReportsPressThenRelease) {
    auto hid = MakeHid();
    WriteButtonTable(*hid);
    EventRecorder recorder;
    recorder.Attach(*hid);
    ASSERT_EQ(hid->HidFindAndReadDevice(MouseCollection), 1);
    ASSERT_EQ(mouse.Control({"press", "2"}), 0);
    ASSERT_TRUE(recorder.WaitForEvents(2));
    EXPECT_EQ(recorder.Buttons(), (std::vector<uint32_t>{1u << 16, 1u}));
}

TEST_F(TuiHIDDataVirtualTest, UnplugEndsTheReaderWithDeviceNotConnected) {
    auto hid = MakeHid();
    EventRecorder recorder;
    recorder.Attach(*hid);
    ASSERT_EQ(hid->HidFindAndReadDevice(VendorCollection), 1);
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    ASSERT_TRUE(recorder.WaitForGone(1));
    EXPECT_EQ(recorder.Gone(), (std::vector<std::string>{VendorInterfaceId}));
    ASSERT_EQ(mouse.Control({"plug"}), 0);
    // Reading again after the arrival works; the finished reader is reclaimed.
    EXPECT_EQ(hid->HidFindAndReadDevice(VendorCollection), 1);
    EXPECT_EQ(hid->RunningReaderCount(), 1);
}

TEST_F(TuiHIDDataVirtualTest, StopFromTheNotConnectedHandlerDoesNotDeadlock) {
    auto hid = MakeHid();
    EventRecorder recorder;
    recorder.Attach(*hid);
    auto record = hid->OnDeviceNotConnected;
    hid->OnDeviceNotConnected = [&](const std::string& id, const std::string& path) {
        hid->HidStopRead();
        record(id, path);
    };
    ASSERT_EQ(hid->HidFindAndReadDevice(VendorCollection), 1);
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    ASSERT_TRUE(recorder.WaitForGone(1));
}

TEST_F(TuiHIDDataVirtualTest, EventsWaitForTheMainThreadUnlessFast) {
    auto hid = MakeHid();
    WriteButtonTable(*hid);
    std::mutex mutex;
    std::condition_variable queuedChanged;
    std::vector<std::function<void()>> queued;
    hid->SetMainThreadDispatcher([&](std::function<void()> job) {
        std::lock_guard lock(mutex);
        queued.push_back(std::move(job));
        queuedChanged.notify_all();
    });
    EventRecorder recorder;
    recorder.Attach(*hid);
    ASSERT_EQ(hid->HidFindAndReadDevice(VendorCollection), 1);
    ASSERT_EQ(mouse.Control({"press", "0"}), 0);
    std::vector<std::function<void()>> jobs;
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(queuedChanged.wait_for(lock, std::chrono::seconds(20),
                                           [&] { return !queued.empty(); }));
        jobs.swap(queued);
    }
    hid->HidStopRead();
    EXPECT_TRUE(recorder.Events().empty()); // nothing ran on the reading thread
    for (auto& job : jobs) {
        job();
    }
    EXPECT_EQ(recorder.Events().size(), 1u);

    hid->SetFastOnData(true);
    ASSERT_EQ(hid->HidFindAndReadDevice(VendorCollection), 1);
    const size_t before = recorder.Events().size();
    ASSERT_EQ(mouse.Control({"press", "0"}), 0);
    ASSERT_TRUE(recorder.WaitForEvents(before + 1));
}

} // namespace
} // namespace zrv
