// The monitor's device link against the virtual mouse: reading starts after the arrival
// delay, a burst of arrivals restarts it once, and a replugged mouse is read again.
#include "monitor_app/MonitorDeviceLink.h"
#include "QtTestSupport.h"
#include "VirtualMouseFixture.h"
#include "device/TuiHIDData.h"
#include "device/TuiHIDEvent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace zrv::testing {
namespace {

using namespace std::chrono_literals;

// Handles events for a while (to let time pass with the event loop running).
void PumpFor(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, span + 1s);
}

class MonitorDeviceLinkTest : public VirtualMouseTest {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_NO_FATAL_FAILURE(VirtualMouseTest::SetUp());
        link_ = std::make_unique<MonitorDeviceLink>(
            std::make_unique<TuiHIDData>(std::vector<std::string>{}),
            std::make_unique<TuiHIDEvent>(),
            [this](uint8_t, const uint8_t*, uint16_t) { ++reports_; });
    }
    void TearDown() override {
        link_.reset();
        VirtualMouseTest::TearDown();
    }

    // Waits until the pending restart (if any) has run and no further one is due.
    bool Settled(int restarts) {
        return PumpUntil(
            [&] { return link_->ReadRestarts() >= restarts && !link_->RestartPending(); });
    }

    std::unique_ptr<MonitorDeviceLink> link_;
    int reports_ = 0;
};

TEST_F(MonitorDeviceLinkTest, StartUpArrivalStartsReadingTheVendorCollection) {
    EXPECT_EQ(link_->ReadRestarts(), 0);
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(link_->ReadRestarts(), 1);
    EXPECT_EQ(link_->RunningReaders(), 1) << "one reader, on the vendor collection only";
}

TEST_F(MonitorDeviceLinkTest, ArrivalsWithinTheDelayRestartReadingOnce) {
    ASSERT_TRUE(Settled(1));
    for (int arrival = 0; arrival < 4; ++arrival) {
        link_->DeviceArrived();
        PumpFor(100ms);
        EXPECT_EQ(link_->ReadRestarts(), 1) << "restarted before the arrivals went quiet";
    }
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(link_->ReadRestarts(), 2);
    EXPECT_EQ(link_->RunningReaders(), 1) << "the old readers were stopped first";
}

TEST_F(MonitorDeviceLinkTest, ReplugStartsReadingAgain) {
    ASSERT_TRUE(Settled(1));
    ASSERT_EQ(Control({"unplug"}).exitStatus, 0);
    ASSERT_TRUE(PumpUntil([&] { return link_->RunningReaders() == 0; }));
    ASSERT_EQ(Control({"plug"}).exitStatus, 0);
    ASSERT_TRUE(PumpUntil([&] { return link_->RestartPending(); }));
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(link_->RunningReaders(), 1);
}

} // namespace
} // namespace zrv::testing
