// The access rule: the shipped file is the one config.ini's lists give, its match keys match
// the mouse as the test bed shows it (read through libudev, as udev would compare them), and
// identifiers are read as udev needs them.
#include "HidrawTestBed.h"

#include "device/UdevRules.h"

#include <gtest/gtest.h>

#include <libudev.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace zrv {
namespace {

using testing::HidrawTestBed;

std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct MatchKey {
    std::string name; // "SUBSYSTEM" or "ATTRS{attribute}"
    std::string value;
};

// The match keys (==) of one rule line; assignments are left out.
std::vector<MatchKey> MatchKeys(const std::string& line) {
    static const std::regex key(R"re(([A-Z]+(?:\{[^}]+\})?)=="([^"]*)")re");
    std::vector<MatchKey> keys;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), key);
         it != std::sregex_iterator(); ++it) {
        keys.push_back({(*it)[1], (*it)[2]});
    }
    return keys;
}

// udev's reading: SUBSYSTEM on the device itself, every ATTRS{} on one and the same device
// of the chain from the device up.
bool RuleMatches(const std::vector<MatchKey>& keys, udev_device* device) {
    std::vector<MatchKey> parentKeys;
    for (const MatchKey& key : keys) {
        if (key.name == "SUBSYSTEM") {
            const char* subsystem = udev_device_get_subsystem(device);
            if (subsystem == nullptr || key.value != subsystem) {
                return false;
            }
        } else if (key.name.rfind("ATTRS{", 0) == 0) {
            parentKeys.push_back({key.name.substr(6, key.name.size() - 7), key.value});
        } else {
            ADD_FAILURE() << "match key the test does not know: " << key.name;
            return false;
        }
    }
    for (udev_device* at = device; at != nullptr; at = udev_device_get_parent(at)) {
        const bool all = std::all_of(parentKeys.begin(), parentKeys.end(), [&](const MatchKey& k) {
            const char* value = udev_device_get_sysattr_value(at, k.name.c_str());
            return value != nullptr && k.value == value;
        });
        if (all) {
            return true;
        }
    }
    return false;
}

TEST(UdevRuleFile, IsTheOneConfigIniListsGive) {
    const std::string data = std::string(ZRV_SOURCE_DIR) + "/data/";
    EXPECT_EQ(ReadText(data + "udev/" + UdevRulesFileName),
              MakeUdevRules(AccessRuleIds(data + "config.ini")));
}

TEST(UdevRuleFile, ReadsIdentifiersAsUdevNeedsThem) {
    struct Case {
        const char* id;
        std::optional<UsbIds> ids;
    } cases[] = {
        {"HID\\VID_1209&PID_0001&MI_01", UsbIds{"1209", "0001"}},
        {"usb\\vid_04D9&pid_A0F8", UsbIds{"04d9", "a0f8"}},
        {"HID\\VID_1209&PID_0001&Col02", UsbIds{"1209", "0001"}},
        {"HID\\VID_12G9&PID_0001", std::nullopt},
        {"HID\\VID_1209", std::nullopt},
        {"HID\\VID_12090&PID_0001", std::nullopt},
        {"ACPI\\PNP0F13", std::nullopt},
        {"HID\\VID_1209&PID_0001\"\nRUN+=\"/bin/sh", std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ParseHardwareId(each.id), each.ids) << each.id;
    }
    EXPECT_EQ(MakeUdevRules({"HID\\VID_1209&PID_0001&MI_00", "USB\\VID_1209&PID_0001", "junk"}),
              MakeUdevRules({"hid\\vid_1209&pid_0001"})); // one rule per vendor and product
}

class UdevRuleOnTheTestBed : public ::testing::Test {
protected:
    bool Matches(const std::string& rules, uint8_t interfaceNumber) {
        udev* context = udev_new();
        udev_device* device =
            udev_device_new_from_syspath(context, bed.HidrawSysPath(interfaceNumber).c_str());
        EXPECT_NE(device, nullptr);
        bool matched = false;
        std::istringstream lines(rules);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line[0] != '#' && device != nullptr) {
                EXPECT_NE(line.find("TAG+=\"uaccess\""), std::string::npos) << line;
                matched = matched || RuleMatches(MatchKeys(line), device);
            }
        }
        if (device != nullptr) {
            udev_device_unref(device);
        }
        udev_unref(context);
        return matched;
    }
    HidrawTestBed bed;
};

TEST_F(UdevRuleOnTheTestBed, TheRuleMatchesBothNodesOfTheMouse) {
    const std::string rules = MakeUdevRules({"HID\\VID_1209&PID_0001"});
    EXPECT_TRUE(Matches(rules, 0));
    EXPECT_TRUE(Matches(rules, 1));
}

TEST_F(UdevRuleOnTheTestBed, ARuleForAnotherDeviceDoesNot) {
    EXPECT_FALSE(Matches(MakeUdevRules({"HID\\VID_1209&PID_0002"}), 1));
    EXPECT_FALSE(Matches(MakeUdevRules({"USB\\VID_1210&PID_0001"}), 1));
}

} // namespace
} // namespace zrv
