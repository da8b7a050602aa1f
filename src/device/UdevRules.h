// The udev rule that gives the person at the desk access to the mouse: TAG+="uaccess" on the
// hidraw nodes of the listed devices, so logind hands them to the active session's user.
// The same text is shipped in data/udev/ and written by the zrv-udev-rule helper.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

inline constexpr const char* UdevRulesFileName = "70-zrv-mouse.rules";
inline constexpr const char* DefaultUdevRulesFolder = "/etc/udev/rules.d";

// Vendor and product of a Windows-form identifier (HID\VID_vvvv&PID_pppp[&MI_nn...] or
// USB\VID_vvvv&PID_pppp...), in the lower-case hex sysfs shows; nullopt for other forms.
struct UsbIds {
    std::string VendorId;
    std::string ProductId;
    bool operator==(const UsbIds&) const = default;
};
std::optional<UsbIds> ParseHardwareId(std::string_view hardwareId);

// The identifiers the rule covers: the mouse itself (VID 1209, PID 0001), then the
// "devicelist" and "usbdevicelist" entries of config.ini.
std::vector<std::string> AccessRuleIds(const std::filesystem::path& configFile);

// The rules file for these identifiers: one rule per vendor and product. A hidraw node
// cannot be matched by interface and USB ids in one rule (udev compares parent attributes on
// a single parent), so an MI_nn part opens every interface of that device.
std::string MakeUdevRules(const std::vector<std::string>& hardwareIds);

} // namespace zrv
