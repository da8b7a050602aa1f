// Arrival and removal through the libudev monitor, with the uevents of the test bed, in a Qt
// event loop; and a reader restarted after the mouse came back reads again.
#include "HidrawTestBed.h"

#include "device/HidrawTransport.h"
#include "device/QtMainThreadDispatcher.h"
#include "device/TuiHIDData.h"
#include "device/TuiHIDEvent.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace zrv {
namespace {

using testing::HidrawTestBed;

// Runs the event loop until `done` holds; the guard timer only keeps a broken build from
// hanging the suite.
template <typename Predicate> bool RunUntil(Predicate done) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(5);
    loop.exec();
    return done();
}

class HidrawArrivalTest : public ::testing::Test {
protected:
    HidrawTestBed bed;
    int argc = 1;
    char name[8] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
};

TEST_F(HidrawArrivalTest, UeventsRaiseRemovalAndArrival) {
    std::vector<std::string> events;
    TuiHIDEvent hidEvent(std::make_shared<HidrawTransport>());
    hidEvent.OnDeviceArrival = [&](TuiHIDEvent*) { events.push_back("arrival"); };
    hidEvent.OnDeviceRemove = [&](TuiHIDEvent*) { events.push_back("remove"); };
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); })); // the one after start
    EXPECT_EQ(events, std::vector<std::string>{"arrival"});

    events.clear();
    bed.Unplug();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"remove", "remove"})); // one per hidraw node
    events.clear();
    bed.Plug();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"arrival", "arrival"}));
}

TEST_F(HidrawArrivalTest, ReadingRestartedAfterReplugReadsTheNewNode) {
    TuiHIDData hid({}, std::make_unique<HidrawTransport>());
    hid.SetMainThreadDispatcher(QtMainThreadDispatcher());
    std::vector<std::string> seen;
    hid.OnData = [&](const std::string&, const std::string& path, uint8_t id, const uint8_t*,
                     uint16_t) { seen.push_back(path + " " + std::to_string(id)); };
    bool gone = false;
    hid.OnDeviceNotConnected = [&](const std::string&, const std::string&) { gone = true; };
    ASSERT_EQ(hid.HidFindAndReadDevice(VendorCollection), 1);
    bed.Unplug();
    ASSERT_TRUE(RunUntil([&] { return gone; }));
    bed.Plug();
    hid.HidStopRead();
    ASSERT_EQ(hid.HidFindAndReadDevice(VendorCollection), 1);
    // Profile switch button: the firmware answers with report 8.
    THIDDataParam table;
    table.UsageAndPage = VendorCollection;
    table.Data.ReportID = 2;
    table.Data.DATASIZE = 16;
    table.Data.DATAReally = {2, 144, 0, 5, 0, 0xFA, 0xFA, 1, 13, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(hid.HidFindAndSetFeatureReport(table), HidSuccess);
    bed.Press(0);
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<std::string>{bed.NodePath(1) + " 8"});
}

} // namespace
} // namespace zrv
