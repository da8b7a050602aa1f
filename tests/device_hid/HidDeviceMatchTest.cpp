// Hardware identifiers and the identifier filter.
#include "device/HidDeviceMatch.h"

#include "common/ConfigFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zrv {
namespace {

TEST(HidDeviceMatch, IdentifiersInWindowsForm) {
    EXPECT_EQ(MakeHardwareIds(0x1209, 0x0001, 1),
              (std::vector<std::string>{"HID\\VID_1209&PID_0001&MI_01", "HID\\VID_1209&PID_0001"}));
    EXPECT_EQ(MakeHardwareIds(0x046D, 0xC53F, 0x0A),
              (std::vector<std::string>{"HID\\VID_046D&PID_C53F&MI_0A", "HID\\VID_046D&PID_C53F"}));
    // Not a USB interface (Bluetooth, I2C): only the device identifier.
    EXPECT_EQ(MakeHardwareIds(0x046D, 0xB023, -1),
              (std::vector<std::string>{"HID\\VID_046D&PID_B023"}));
}

TEST(HidDeviceMatch, IdentifierFilter) {
    HidInterfaceInfo device;
    device.HardwareIds = MakeHardwareIds(0x1209, 0x0001, 1);
    const struct {
        const char* name;
        std::vector<std::string> list;
        std::string deviceId;
        bool passes;
    } cases[] = {
        {"empty list accepts any", {}, "", true},
        {"listed interface", {"HID\\VID_1209&PID_0001&MI_01"}, "", true},
        {"letter case differs", {"hid\\vid_1209&pid_0001&mi_01"}, "", true},
        {"device identifier", {"HID\\VID_1209&PID_0001"}, "", true},
        {"other interface", {"HID\\VID_1209&PID_0001&MI_00"}, "", false},
        {"prefix is not whole", {"HID\\VID_1209"}, "", false},
        {"longer is not whole", {"HID\\VID_1209&PID_0001&MI_01&COL01"}, "", false},
        {"second entry matches", {"HID\\VID_FFFF&PID_0001", "HID\\VID_1209&PID_0001"}, "", true},
        {"star is like empty", {"HID\\VID_1209&PID_0001"}, "*", true},
        {"star with other list", {"HID\\VID_FFFF&PID_0001"}, "*", false},
        {"device id overrides list", {"HID\\VID_FFFF&PID_0001"}, "hid\\vid_1209&pid_0001", true},
        {"device id not ours", {}, "HID\\VID_1209&PID_0002", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(PassesIdFilter(device, each.deviceId, each.list), each.passes) << each.name;
    }
}

TEST(HidDeviceMatch, IdentifierListStopsAtTheFirstMissingKey) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zrv-hid-ids-" + std::to_string(::getpid()) + ".ini");
    {
        std::ofstream out(file);
        out << "[IncludeHIDDeviceList]\nid1=HID\\VID_1209&PID_0001&MI_01\nid3=C\n";
    }
    EXPECT_EQ(ReadIdList(file, IncludeHIDDeviceListSection),
              (std::vector<std::string>{"HID\\VID_1209&PID_0001&MI_01"}));
    std::filesystem::remove(file);
}

} // namespace
} // namespace zrv
