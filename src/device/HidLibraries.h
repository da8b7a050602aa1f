// hidapi and libudev, opened when a program first reaches for a real device (the hidraw
// transport, a listing of the present devices) instead of at program start: a program that
// talks to the virtual mouse maps neither. Each table is filled once per process and kept.
#pragma once

#include <hidapi/hidapi.h>
#include <libudev.h>

namespace zrv {

struct HidapiFunctions {
    decltype(&::hid_init) init;
    decltype(&::hid_enumerate) enumerate;
    decltype(&::hid_free_enumeration) free_enumeration;
    decltype(&::hid_open_path) open_path;
    decltype(&::hid_close) close;
    decltype(&::hid_send_feature_report) send_feature_report;
    decltype(&::hid_get_feature_report) get_feature_report;
    decltype(&::hid_write) write;
};

struct UdevFunctions {
    decltype(&::udev_new) new_context;
    decltype(&::udev_unref) unref;
    decltype(&::udev_monitor_new_from_netlink) monitor_new_from_netlink;
    decltype(&::udev_monitor_filter_add_match_subsystem_devtype)
        monitor_filter_add_match_subsystem_devtype;
    decltype(&::udev_monitor_enable_receiving) monitor_enable_receiving;
    decltype(&::udev_monitor_get_fd) monitor_get_fd;
    decltype(&::udev_monitor_receive_device) monitor_receive_device;
    decltype(&::udev_monitor_unref) monitor_unref;
    decltype(&::udev_enumerate_new) enumerate_new;
    decltype(&::udev_enumerate_add_match_subsystem) enumerate_add_match_subsystem;
    decltype(&::udev_enumerate_scan_devices) enumerate_scan_devices;
    decltype(&::udev_enumerate_get_list_entry) enumerate_get_list_entry;
    decltype(&::udev_enumerate_unref) enumerate_unref;
    decltype(&::udev_list_entry_get_next) list_entry_get_next;
    decltype(&::udev_list_entry_get_name) list_entry_get_name;
    decltype(&::udev_device_new_from_syspath) device_new_from_syspath;
    decltype(&::udev_device_get_parent_with_subsystem_devtype)
        device_get_parent_with_subsystem_devtype;
    decltype(&::udev_device_get_property_value) device_get_property_value;
    decltype(&::udev_device_get_sysattr_value) device_get_sysattr_value;
    decltype(&::udev_device_get_action) device_get_action;
    decltype(&::udev_device_unref) device_unref;
};

// hidapi's functions (its hidraw backend), initialised; nullptr when the library or one of
// the functions is missing, which the caller reports as a device it cannot reach.
const HidapiFunctions* HidapiLibrary();

// libudev's functions; nullptr when missing, which the caller treats like no device present.
const UdevFunctions* UdevLibrary();

} // namespace zrv
