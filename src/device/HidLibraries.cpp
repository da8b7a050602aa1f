/*
 * Opens hidapi and libudev at run time and hands out one table of function pointers for each. Both
 * accessors work alike: the first call runs a lambda that fills a static table through a
 * LibraryLoader, and later calls return the pointer it left behind. A table is handed out only
 * when all its entries were resolved, so callers test the one pointer and not each function.
 */
#include "device/HidLibraries.h"

#include "common/LibraryLoader.h"

namespace zrv {

const HidapiFunctions* HidapiLibrary() {
    // The language runs a function-local static's initialiser once, and threads arriving meanwhile
    // wait for it. A nullptr result is kept as well: a failed load is not tried again in this
    // process.
    static const HidapiFunctions* const loaded = []() -> const HidapiFunctions* {
        static HidapiFunctions table{};
        LibraryLoader resolve("hidraw", "libhidapi-hidraw.so.0");
// The field name doubles as the symbol's suffix: ZRV_RESOLVE(init) fills table.init from
// "hid_init". A field must therefore be named exactly like its function without the prefix.
#define ZRV_RESOLVE(field) resolve(table.field, "hid_" #field)
        ZRV_RESOLVE(init);
        ZRV_RESOLVE(enumerate);
        ZRV_RESOLVE(free_enumeration);
        ZRV_RESOLVE(open_path);
        ZRV_RESOLVE(close);
        ZRV_RESOLVE(send_feature_report);
        ZRV_RESOLVE(get_feature_report);
        ZRV_RESOLVE(write);
#undef ZRV_RESOLVE
        if (!resolve.Complete())
            return nullptr;
        // hidapi sets itself up on its first call otherwise; once here, before two threads
        // could make that first call together. hid_exit is never called: the library stays
        // for the process.
        table.init();
        return &table;
    }();
    return loaded;
}

const UdevFunctions* UdevLibrary() {
    static const UdevFunctions* const loaded = []() -> const UdevFunctions* {
        static UdevFunctions table{};
        LibraryLoader resolve("udev", "libudev.so.1");
        // Written out because "new" is a C++ keyword and cannot be a field name.
        resolve(table.new_context, "udev_new");
        resolve(table.unref, "udev_unref");
#define ZRV_RESOLVE(field) resolve(table.field, "udev_" #field)
        ZRV_RESOLVE(monitor_new_from_netlink);
        ZRV_RESOLVE(monitor_filter_add_match_subsystem_devtype);
        ZRV_RESOLVE(monitor_enable_receiving);
        ZRV_RESOLVE(monitor_get_fd);
        ZRV_RESOLVE(monitor_receive_device);
        ZRV_RESOLVE(monitor_unref);
        ZRV_RESOLVE(enumerate_new);
        ZRV_RESOLVE(enumerate_add_match_subsystem);
        ZRV_RESOLVE(enumerate_scan_devices);
        ZRV_RESOLVE(enumerate_get_list_entry);
        ZRV_RESOLVE(enumerate_unref);
        ZRV_RESOLVE(list_entry_get_next);
        ZRV_RESOLVE(list_entry_get_name);
        ZRV_RESOLVE(device_new_from_syspath);
        ZRV_RESOLVE(device_get_parent_with_subsystem_devtype);
        ZRV_RESOLVE(device_get_property_value);
        ZRV_RESOLVE(device_get_sysattr_value);
        ZRV_RESOLVE(device_get_action);
        ZRV_RESOLVE(device_unref);
#undef ZRV_RESOLVE
        return resolve.Complete() ? &table : nullptr;
    }();
    return loaded;
}

} // namespace zrv
