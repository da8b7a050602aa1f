// Arrival events and main-thread delivery in a Qt event loop, against the virtual mouse.
#include "VirtualMouseProcess.h"

#include "device/QtMainThreadDispatcher.h"
#include "device/TuiHIDData.h"
#include "device/TuiHIDEvent.h"
#include "device/VirtualTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace zrv {
namespace {

using testing::VirtualMouseProcess;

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

class TuiHIDEventTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mouse.Started()); }
    VirtualMouseProcess mouse;
};

TEST_F(TuiHIDEventTest, ArrivalAfterStartThenUnplugAndPlug) {
    std::vector<std::string> events;
    TuiHIDEvent hidEvent(std::make_shared<VirtualTransport>(mouse.SocketPath()));
    hidEvent.OnDeviceArrival = [&](TuiHIDEvent*) { events.push_back("arrival"); };
    hidEvent.OnDeviceRemove = [&](TuiHIDEvent*) { events.push_back("remove"); };
    hidEvent.OnDeviceChange = [&](TuiHIDEvent*) { events.push_back("change"); };

    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"change", "arrival"}));

    events.clear();
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    ASSERT_EQ(mouse.Control({"plug"}), 0);
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 4; }));
    EXPECT_EQ(events, (std::vector<std::string>{"remove", "change", "arrival", "change"}));

    // The server going away is a removal too.
    events.clear();
    mouse.Stop();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"remove", "change"}));
}

TEST_F(TuiHIDEventTest, InputReportsArriveOnTheMainThread) {
    TuiHIDData hid({}, std::make_unique<VirtualTransport>(mouse.SocketPath()));
    hid.SetMainThreadDispatcher(QtMainThreadDispatcher());
    THIDDataParam table;
    table.UsageAndPage = VendorCollection;
    table.Data.ReportID = 2;
    table.Data.DATASIZE = 16;
    table.Data.DATAReally = {2, 144, 0, 5, 0, 0xFA, 0xFA, 1, 19, 9, 0, 0, 0, 0, 0};
    ASSERT_EQ(hid.HidFindAndSetFeatureReport(table), HidSuccess);

    std::vector<std::thread::id> threads;
    std::vector<uint8_t> reportIds;
    hid.OnData = [&](const std::string&, const std::string&, uint8_t reportId, const uint8_t*,
                     uint16_t size) {
        threads.push_back(std::this_thread::get_id());
        reportIds.push_back(reportId);
        EXPECT_EQ(size, 7);
    };
    ASSERT_EQ(hid.HidFindAndReadDevice(VendorCollection), 1);
    ASSERT_EQ(mouse.Control({"press", "0"}), 0);
    ASSERT_TRUE(RunUntil([&] { return !reportIds.empty(); }));
    EXPECT_EQ(reportIds, std::vector<uint8_t>{7});
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

} // namespace
} // namespace zrv

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
