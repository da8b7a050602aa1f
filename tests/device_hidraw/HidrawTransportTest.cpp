// TuiHIDData over the hidraw transport against the mouse in a umockdev test bed: enumeration,
// feature reports through the command protocol, input reports read from the node, and the
// faults the virtual transport's tests cover (failed ioctls, short answers, a device that
// vanishes in the middle).
#include "HidrawTestBed.h"

#include "device/DeviceProtocol.h"
#include "device/DeviceWriter.h"
#include "device/HidrawTransport.h"
#include "device/TuiHIDData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zrv {
namespace {

using testing::HidrawTestBed;
using Bytes = std::vector<uint8_t>;

// Device address where the button table starts: one count byte, then four bytes per button. With 3
// buttons, MakeNotifyButtons writes 13 bytes, addresses 144 to 156.
constexpr uint32_t ButtonTable = 144;

// What the readers delivered, for a test thread to wait on.
class ReportLog {
public:
    // Runs in the reader callbacks while a test thread may be waiting in WaitFor, so the entry is
    // added under the lock that the wait's condition is checked with.
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        changed_.notify_all();
    }
    // The guard only keeps a broken build from hanging the suite.
    std::vector<std::string> WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        // When the time runs out, the wait ends without an error and the caller gets the entries
        // so far, so its comparison fails and prints what did arrive.
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return entries_.size() >= count; });
        return entries_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> entries_;
};

// Bytes are written in decimal: id 7 with the bytes 1, 0, 0 becomes "7: 1 0 0", and an empty
// report is just "7:".
std::string Describe(uint8_t reportId, const uint8_t* data, uint16_t size) {
    std::string text = std::to_string(reportId) + ":";
    for (uint16_t i = 0; i < size; ++i) {
        text += " " + std::to_string(data[i]);
    }
    return text;
}

class HidrawTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        hid.SetFastOnData(true);
        // Both callbacks are set before a test body can start a reader, so no report or loss goes
        // unrecorded.
        hid.OnData = [this](const std::string&, const std::string&, uint8_t id, const uint8_t* data,
                            uint16_t size) { reports.Add(Describe(id, data, size)); };
        hid.OnDeviceNotConnected = [this](const std::string& id, const std::string& path) {
            reports.Add("gone " + id + " " + path);
        };
    }

    // Profile 0 gets `count` buttons; button b sends report 7 with the mask (b+1, 0, 0).
    void MakeNotifyButtons(uint8_t count) {
        // For count 3 the table is 3, then 19 1 0 0, 19 2 0 0 and 19 3 0 0. The masks differ, so a
        // received report tells which button sent it.
        Bytes table{count};
        for (uint8_t b = 0; b < count; ++b) {
            table.insert(table.end(), {19, uint8_t(b + 1), 0, 0});
        }
        ASSERT_EQ(WriteDeviceBlock(hid, ButtonTable, table), HidSuccess);
    }

    // Members are built in this order and destroyed in reverse: the test bed stands before hid
    // gets its transport and is taken down only after hid is gone.
    HidrawTestBed bed;
    TuiHIDData hid{{}, std::make_unique<HidrawTransport>()};
    ReportLog reports;
};

TEST_F(HidrawTransportTest, ListsBothInterfacesWithTheirIdentifiersAndCollections) {
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_EQ(hid.ListInterfaces(interfaces), HidSuccess);
    // An ASSERT, because the lines below index both elements.
    ASSERT_EQ(interfaces.size(), 2u);
    // The test does not rely on the order of enumeration. After sorting, the index equals the
    // interface number that NodePath takes.
    std::sort(interfaces.begin(), interfaces.end(),
              [](const auto& a, const auto& b) { return a.InterfaceNumber < b.InterfaceNumber; });
    EXPECT_EQ(interfaces[0].Path, bed.NodePath(0));
    EXPECT_EQ(interfaces[1].Path, bed.NodePath(1));
    EXPECT_EQ(interfaces[0].HardwareIds,
              (std::vector<std::string>{"HID\\VID_1209&PID_0001&MI_00", "HID\\VID_1209&PID_0001"}));
    EXPECT_EQ(interfaces[1].HardwareIds,
              (std::vector<std::string>{"HID\\VID_1209&PID_0001&MI_01", "HID\\VID_1209&PID_0001"}));
    ASSERT_EQ(interfaces[1].Descriptor.Collections.size(), 1u);
    EXPECT_EQ(interfaces[1].Descriptor.Collections[0].UsagePage, 0xFFA0);
    EXPECT_EQ(interfaces[1].Descriptor.Collections[0].FeatureReportLength, 4096u);
}

TEST_F(HidrawTransportTest, PresenceFollowsTheListInAnyLetterCase) {
    struct Case {
        std::vector<std::string> list;
        std::string deviceId;
        bool present;
    } cases[] = {
        {{}, "", true},
        {{"hid\\vid_1209&pid_0001&mi_01"}, "", true},
        {{"HID\\VID_1209&PID_0001&MI_00"}, "", false}, // the mouse collection only
        {{"HID\\VID_1209&PID_0002&MI_01"}, "*", false},
        {{}, "Hid\\Vid_1209&Pid_0001&Mi_01", true},
    };
    for (const Case& each : cases) {
        // The list is given at construction, so each case needs its own object. An empty list
        // together with an empty DeviceID leaves the search unrestricted, while listing only MI_00
        // hides the vendor collection, which sits on interface 1.
        TuiHIDData listed(each.list, std::make_unique<HidrawTransport>());
        THIDDataParam query;
        query.UsageAndPage = VendorCollection;
        query.DeviceID = each.deviceId;
        EXPECT_EQ(listed.IsDeviceExist(query), each.present)
            << (each.list.empty() ? "(empty)" : each.list[0]) << " / " << each.deviceId;
    }
}

TEST_F(HidrawTransportTest, BlocksWrittenAndReadThroughFeatureIoctlsReachTheFirmware) {
    Bytes block(700);
    for (size_t i = 0; i < block.size(); ++i) {
        // 7 is odd, so the pattern repeats only after 256 bytes (1, 8, 15, and 4 at index 37). A
        // chunk stored at a slightly wrong offset would therefore show.
        block[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    ASSERT_EQ(WriteDeviceBlock(hid, 1000, block), HidSuccess);
    // Dump asks the test bed and not hid, so the write is checked on its own; a mistake made alike
    // in writing and reading would cancel out in the read below.
    EXPECT_EQ(bed.Dump(1000, 700), block);
    Bytes back(700, 0);
    ASSERT_EQ(ReadDeviceBlock(hid, 1000, back), HidSuccess);
    EXPECT_EQ(back, block);
    EXPECT_EQ(SendNotify(hid, 4), HidSuccess);
    EXPECT_EQ(bed.Log().back(), "notify 1 4");
}

TEST_F(HidrawTransportTest, PressesArriveAsOneInputReportEachInOrder) {
    MakeNotifyButtons(3);
    ASSERT_EQ(hid.HidFindAndReadDevice(VendorCollection), 1);
    for (uint32_t b = 0; b < 3; ++b) {
        bed.Press(b);
    }
    // Seven data bytes follow the id: the three mask bytes from the button's entry and four zeros.
    // Button 0 gives 1, button 2 gives 3.
    EXPECT_EQ(reports.WaitFor(3), (std::vector<std::string>{"7: 1 0 0 0 0 0 0", "7: 2 0 0 0 0 0 0",
                                                            "7: 3 0 0 0 0 0 0"}));
    hid.HidStopRead();
    EXPECT_EQ(hid.RunningReaderCount(), 0);
}

TEST_F(HidrawTransportTest, ReadersOfBothCollectionsStopPromptlyWhileTheMouseIsQuiet) {
    EXPECT_EQ(hid.HidFindAndReadDevice(VendorCollection), 1);
    // Usage 2 on page 1 is the standard mouse collection, which is on interface 0, so the two
    // readers wait on different nodes.
    EXPECT_EQ(hid.HidFindAndReadDevice(USAGE_AND_PAGE{2, 1}), 1);
    EXPECT_EQ(hid.RunningReaderCount(), 2);
    hid.HidStopRead(); // returns once both left poll(): no report needed to wake them
    EXPECT_EQ(hid.RunningReaderCount(), 0);
}

TEST_F(HidrawTransportTest, UnplugEndsTheReaderWithDeviceNotConnected) {
    ASSERT_EQ(hid.HidFindAndReadDevice(VendorCollection), 1);
    // Taken while the mouse is still plugged in, since the message has to name the node that was
    // lost.
    const std::string node = bed.NodePath(1);
    bed.Unplug();
    EXPECT_EQ(reports.WaitFor(1),
              (std::vector<std::string>{"gone HID\\VID_1209&PID_0001&MI_01 " + node}));
    THIDDataParam query;
    query.UsageAndPage = VendorCollection;
    EXPECT_FALSE(hid.IsDeviceExist(query));
    // Any error will do here; AMouseThatVanishesMidwayAnswersNotConnected checks the exact codes.
    EXPECT_NE(SendNotify(hid, 0), HidSuccess);

    // The same hid object must find the mouse again without being rebuilt.
    bed.Plug();
    EXPECT_TRUE(hid.IsDeviceExist(query));
    EXPECT_EQ(SendNotify(hid, 0), HidSuccess);
}

// The nodes are found once and the vendor node stays open across calls; a re-plug (with its
// uevents, under new node numbers) makes the next call find and open them again.
TEST_F(HidrawTransportTest, CallsShareOneEnumerationAndOneOpenNodeUntilARePlug) {
    // OpenCount is reached through the concrete transport. The reference cast throws if hid holds
    // another kind.
    auto& transport = dynamic_cast<HidrawTransport&>(hid.Transport());
    for (int call = 0; call < 20; ++call) {
        ASSERT_EQ(SendNotify(hid, 0), HidSuccess) << call;
    }
    EXPECT_EQ(hid.EnumerationCount(), 1u);
    EXPECT_EQ(transport.OpenCount(), 1u);

    bed.Unplug();
    bed.Plug();
    EXPECT_EQ(SendNotify(hid, 0), HidSuccess);
    // The second call after the re-plug shows that the new list and the new node are kept too:
    // both counters stop at 2.
    EXPECT_EQ(SendNotify(hid, 0), HidSuccess);
    EXPECT_EQ(hid.EnumerationCount(), 2u);
    EXPECT_EQ(transport.OpenCount(), 2u);
}

TEST_F(HidrawTransportTest, AFailedFeatureIoctlReturnsItsErrorAndStoresNothing) {
    bed.FailNextFeatureCalls(1, EIO);
    EXPECT_EQ(WriteActiveProfile(hid, 2), static_cast<uint32_t>(EIO));
    // 67 is the address WriteActiveProfile stores to: still 0 after the failed call, 2 after the
    // one that succeeds.
    EXPECT_EQ(bed.Dump(67, 1), Bytes{0});
    EXPECT_EQ(WriteActiveProfile(hid, 2), HidSuccess); // only the next call failed
    EXPECT_EQ(bed.Dump(67, 1), Bytes{2});
}

TEST_F(HidrawTransportTest, AShortFeatureAnswerIsAnErrorNotZeros) {
    ASSERT_EQ(WriteDeviceBlock(hid, 67, Bytes{3}), HidSuccess);
    bed.ShortenNextGetFeature(1, 5);
    // 0x5A is neither the stored 3 nor a zero fill, so an unchanged buffer proves that the short
    // answer was not copied out in part.
    Bytes buffer(1, 0x5A);
    EXPECT_EQ(ReadDeviceBlock(hid, 67, buffer), static_cast<uint32_t>(EPROTO));
    EXPECT_EQ(buffer, Bytes{0x5A});
    EXPECT_EQ(ReadDeviceBlock(hid, 67, buffer), HidSuccess);
    EXPECT_EQ(buffer, Bytes{3});
}

TEST_F(HidrawTransportTest, AMouseThatVanishesMidwayAnswersNotConnected) {
    // The first notify is done before the mouse vanishes. The second meets the loss during its
    // exchange and reports it as not connected; the third has to search again and finds no device.
    bed.VanishAfterFeatureCalls(2);
    EXPECT_EQ(SendNotify(hid, 0), HidSuccess);
    EXPECT_EQ(SendNotify(hid, 0), HidErrorDeviceNotConnected);
    EXPECT_EQ(SendNotify(hid, 0), HidErrorNoMatchingDevice);
    THIDDataParam query;
    query.UsageAndPage = VendorCollection;
    EXPECT_FALSE(hid.IsDeviceExist(query));
}

} // namespace
} // namespace zrv
