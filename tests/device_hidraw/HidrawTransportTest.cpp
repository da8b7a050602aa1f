// TuiHIDData over the hidraw transport against the mouse in a umockdev test bed.
#include "HidrawTestBed.h"

#include "device/HidrawTransport.h"
#include "device/TuiHIDData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zrv {
namespace {

using testing::HidrawTestBed;

class HidrawTransportTest : public ::testing::Test {
protected:
    HidrawTestBed bed;
    TuiHIDData hid{{}, std::make_unique<HidrawTransport>()};
};

TEST_F(HidrawTransportTest, ListsBothInterfacesWithTheirIdentifiersAndCollections) {
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_EQ(hid.ListInterfaces(interfaces), HidSuccess);
    ASSERT_EQ(interfaces.size(), 2u);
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

} // namespace
} // namespace zrv
