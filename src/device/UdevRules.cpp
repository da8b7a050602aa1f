#include "device/UdevRules.h"

#include "common/ConfigFile.h"

#include <algorithm>
#include <cctype>

namespace zrv {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Four hex digits after `key` in `id` ("vid_" -> "1209").
std::optional<std::string> HexField(const std::string& id, std::string_view key) {
    const size_t at = id.find(key);
    if (at == std::string::npos || id.size() < at + key.size() + 4) {
        return std::nullopt;
    }
    const std::string digits = id.substr(at + key.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; })) {
        return std::nullopt;
    }
    const size_t after = at + key.size() + 4;
    if (after < id.size() && id[after] != '&') {
        return std::nullopt;
    }
    return digits;
}

} // namespace

std::optional<UsbIds> ParseHardwareId(std::string_view hardwareId) {
    const std::string id = Lower(hardwareId);
    if (id.rfind("hid\\vid_", 0) != 0 && id.rfind("usb\\vid_", 0) != 0) {
        return std::nullopt;
    }
    const auto vendor = HexField(id, "\\vid_");
    const auto product = HexField(id, "&pid_");
    if (!vendor || !product) {
        return std::nullopt;
    }
    return UsbIds{*vendor, *product};
}

std::vector<std::string> AccessRuleIds(const std::filesystem::path& configFile) {
    std::vector<std::string> ids = {"HID\\VID_1209&PID_0001"};
    for (std::string_view section : {DeviceListSection, UsbDeviceListSection}) {
        const auto listed = ReadIdList(configFile, section);
        ids.insert(ids.end(), listed.begin(), listed.end());
    }
    return ids;
}

std::string MakeUdevRules(const std::vector<std::string>& hardwareIds) {
    std::string text = "# Access to the ZRV mouse for the user at the desk (installed by zrv).\n"
                       "# Re-plug the mouse or run \"udevadm trigger\" after installing.\n";
    std::vector<UsbIds> done;
    for (const std::string& id : hardwareIds) {
        const auto ids = ParseHardwareId(id);
        if (!ids || std::find(done.begin(), done.end(), *ids) != done.end()) {
            continue;
        }
        done.push_back(*ids);
        text += "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + ids->VendorId +
                "\", ATTRS{idProduct}==\"" + ids->ProductId + "\", TAG+=\"uaccess\"\n";
    }
    return text;
}

} // namespace zrv
