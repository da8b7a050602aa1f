// zrvctl devices: the HID interfaces that pass the identifier list of config.ini, with their
// identifiers, path and top-level collections.
#include "Commands.h"

#include "device/HidAccess.h"
#include "device/TuiHIDData.h"

#include <cstdio>
#include <cstring>

namespace zrvctl {

namespace {

// Lists the HID interfaces the program selects and shows what each offers. RunDevices asks
// TuiHIDData for the list, and PrintInterface writes one block of text per interface. An error
// while listing gives status 1 and an empty list gives 2, so a script can tell the two apart. A
// denied access is only a warning after the list, because the interfaces can be shown all the
// same.
constexpr int ExitNoDevice = 2;

const char* const Usage =
    "usage: zrvctl devices\n"
    "\n"
    "Lists the HID interfaces that config.ini's IncludeHIDDeviceList selects (all of them\n"
    "when the list is empty): hardware identifiers, path, and per top-level collection the\n"
    "usage page, usage and input/output/feature report lengths (report id byte included).\n"
    "ZRV_HID_TRANSPORT=virtual lists zrv-virtual-mouse instead of hidraw devices.\n"
    "Exit status 2: no interface found.\n";

void PrintInterface(const zrv::HidInterfaceInfo& device) {
    std::printf("%s\n", device.Path.c_str());
    std::printf("  ids:");
    for (size_t i = 0; i < device.HardwareIds.size(); ++i) {
        // The format supplies the blank and the argument the comma, so two identifiers read "ids:
        // A, B", and an interface without identifiers leaves just "ids:".
        std::printf("%s %s", i == 0 ? "" : ",", device.HardwareIds[i].c_str());
    }
    std::printf("\n");
    for (const zrv::HidCollectionInfo& collection : device.Descriptor.Collections) {
        std::printf("  collection: usage page 0x%04X, usage 0x%04X, input %u, output %u, "
                    "feature %u\n",
                    collection.UsagePage, collection.Usage, collection.InputReportLength,
                    collection.OutputReportLength, collection.FeatureReportLength);
    }
}

} // namespace

int RunDevices(const Args& args) {
    if (WantsHelp(args)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "zrvctl devices: unexpected argument '%s'\n%s", args[0].c_str(),
                     Usage);
        return 1;
    }
    zrv::TuiHIDData hid;
    std::vector<zrv::HidInterfaceInfo> interfaces;
    const uint32_t result = hid.ListInterfaces(interfaces);
    if (result != zrv::HidSuccess) {
        std::fprintf(stderr, "zrvctl devices: cannot list HID interfaces (%s): %s\n",
                     hid.Transport().Name(), std::strerror(static_cast<int>(result)));
        // The failure code is passed to strerror, so it is treated as an errno value.
        return 1;
    }
    if (interfaces.empty()) {
        std::fprintf(stderr, "zrvctl devices: no mouse interface found (transport %s)\n",
                     hid.Transport().Name());
        return ExitNoDevice;
    }
    for (const zrv::HidInterfaceInfo& device : interfaces) {
        PrintInterface(device);
    }
    // Printed to stderr after the list, and the status stays 0: listing worked even though opening
    // the mouse would not.
    if (zrv::MouseAccessDenied(hid)) {
        std::fprintf(stderr, "zrvctl devices: %s\n", zrv::MouseAccessDeniedText);
    }
    return 0;
}

} // namespace zrvctl
