#include "device/UdevPresence.h"

#include "device/HidLibraries.h"
#include "device/HidTransport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace zrv {

namespace {

unsigned HexValue(const char* text) {
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 16)) : 0;
}

void AddUnique(std::vector<std::string>& ids, const std::string& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

// The identifiers of one hidraw node, from its HID parent ("HID_ID=0003:00001209:00000001")
// and its USB parents.
void AddIdsOf(const UdevFunctions& lib, udev_device* raw, std::vector<std::string>& ids) {
    udev_device* hid = lib.device_get_parent_with_subsystem_devtype(raw, "hid", nullptr);
    const char* hidId = hid != nullptr ? lib.device_get_property_value(hid, "HID_ID") : nullptr;
    unsigned bus = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    if (hidId == nullptr || std::sscanf(hidId, "%x:%x:%x", &bus, &vendor, &product) != 3) {
        return;
    }
    udev_device* interface =
        lib.device_get_parent_with_subsystem_devtype(raw, "usb", "usb_interface");
    const char* number = interface != nullptr
                             ? lib.device_get_sysattr_value(interface, "bInterfaceNumber")
                             : nullptr;
    for (const std::string& id :
         MakeHardwareIds(static_cast<uint16_t>(vendor), static_cast<uint16_t>(product),
                         number != nullptr ? static_cast<int>(HexValue(number)) : -1)) {
        AddUnique(ids, id);
    }
    udev_device* usb = lib.device_get_parent_with_subsystem_devtype(raw, "usb", "usb_device");
    if (usb != nullptr) {
        char id[32];
        std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X",
                      HexValue(lib.device_get_sysattr_value(usb, "idVendor")) & 0xFFFF,
                      HexValue(lib.device_get_sysattr_value(usb, "idProduct")) & 0xFFFF);
        AddUnique(ids, id);
    }
}

} // namespace

std::vector<std::string> PresentHardwareIds() {
    std::vector<std::string> ids;
    const UdevFunctions* lib = UdevLibrary();
    udev* context = lib != nullptr ? lib->new_context() : nullptr;
    if (context == nullptr) {
        return ids;
    }
    udev_enumerate* enumeration = lib->enumerate_new(context);
    lib->enumerate_add_match_subsystem(enumeration, "hidraw");
    lib->enumerate_scan_devices(enumeration);
    for (udev_list_entry* entry = lib->enumerate_get_list_entry(enumeration); entry != nullptr;
         entry = lib->list_entry_get_next(entry)) {
        udev_device* raw = lib->device_new_from_syspath(context, lib->list_entry_get_name(entry));
        if (raw != nullptr) {
            AddIdsOf(*lib, raw, ids);
            lib->device_unref(raw);
        }
    }
    lib->enumerate_unref(enumeration);
    lib->unref(context);
    return ids;
}

bool SameHardwareId(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace zrv
