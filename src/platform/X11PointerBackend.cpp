#include "platform/X11PointerBackend.h"

#include "common/DebugLog.h"
#include "common/LibraryLoader.h"
#include "platform/PointerMapping.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace zrv {

namespace {

// libX11 and libXi are opened the first time a setting goes to the X server: only a write of
// the pointer settings needs them, and linking them cost every start of the window about a
// millisecond. Null when a library or a function is missing.
struct XFunctions {
    decltype(&::XOpenDisplay) OpenDisplay;
    decltype(&::XCloseDisplay) CloseDisplay;
    decltype(&::XQueryExtension) QueryExtension;
    decltype(&::XInternAtom) InternAtom;
    decltype(&::XChangePointerControl) ChangePointerControl;
    decltype(&::XSync) Sync;
    decltype(&::XFree) Free;
    decltype(&::XIQueryVersion) IQueryVersion;
    decltype(&::XIQueryDevice) IQueryDevice;
    decltype(&::XIFreeDeviceInfo) IFreeDeviceInfo;
    decltype(&::XIGetProperty) IGetProperty;
    decltype(&::XIChangeProperty) IChangeProperty;
};

const XFunctions* XLibraries() {
    static const XFunctions* const loaded = []() -> const XFunctions* {
        static XFunctions table{};
        LibraryLoader x11("pointer", "libX11.so.6");
#define ZRV_RESOLVE(field) x11(table.field, "X" #field)
        ZRV_RESOLVE(OpenDisplay);
        ZRV_RESOLVE(CloseDisplay);
        ZRV_RESOLVE(QueryExtension);
        ZRV_RESOLVE(InternAtom);
        ZRV_RESOLVE(ChangePointerControl);
        ZRV_RESOLVE(Sync);
        ZRV_RESOLVE(Free);
#undef ZRV_RESOLVE
        LibraryLoader xi("pointer", "libXi.so.6");
#define ZRV_RESOLVE(field) xi(table.field, "X" #field)
        ZRV_RESOLVE(IQueryVersion);
        ZRV_RESOLVE(IQueryDevice);
        ZRV_RESOLVE(IFreeDeviceInfo);
        ZRV_RESOLVE(IGetProperty);
        ZRV_RESOLVE(IChangeProperty);
#undef ZRV_RESOLVE
        return x11.Complete() && xi.Complete() ? &table : nullptr;
    }();
    return loaded;
}

// The table, once a display is open (which needs it).
const XFunctions& X() {
    return *XLibraries();
}

struct DisplayCloser {
    void operator()(Display* display) const { X().CloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Null also when the libraries are missing: then no setting reaches the X server.
DisplayPtr OpenDisplay(const std::string& name) {
    const XFunctions* x = XLibraries();
    if (x == nullptr)
        return nullptr;
    return DisplayPtr(x->OpenDisplay(name.empty() ? nullptr : name.c_str()));
}

bool HasXInput2(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!X().QueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        return false;
    }
    int major = 2;
    int minor = 0;
    return X().IQueryVersion(display, &major, &minor) == Success;
}

// A device property as stored: its type, item size and items. XI2 hands 32-bit items over
// as 32-bit words (unlike the core protocol's longs).
struct DeviceProperty {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;
    unsigned long items = 0;
};

bool ReadDeviceProperty(Display* display, int deviceId, Atom property, DeviceProperty& out) {
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const Status status =
        X().IGetProperty(display, deviceId, property, 0, 16, False, AnyPropertyType, &out.type,
                         &out.format, &out.items, &bytesAfter, &data);
    if (status == Success && data && out.format > 0) {
        out.bytes.assign(data, data + out.items * static_cast<unsigned long>(out.format / 8));
    }
    if (data) {
        X().Free(data);
    }
    return status == Success && out.type != None && !out.bytes.empty();
}

// Calls `change` for every pointer device (not the virtual master) that carries `name`;
// `change` edits the property and says whether to write it back. Returns how many were
// written, or -1 when the server knows no such property at all.
int ChangeOnEveryPointer(Display* display, const char* name,
                         const std::function<bool(DeviceProperty&)>& change) {
    if (!HasXInput2(display)) {
        return -1;
    }
    const Atom property = X().InternAtom(display, name, True);
    if (property == None) {
        return -1; // no driver in this server has it (no libinput)
    }
    int count = 0;
    XIDeviceInfo* devices = X().IQueryDevice(display, XIAllDevices, &count);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        DeviceProperty value;
        if (devices[i].use != XISlavePointer ||
            !ReadDeviceProperty(display, devices[i].deviceid, property, value) || !change(value)) {
            continue;
        }
        X().IChangeProperty(display, devices[i].deviceid, property, value.type, value.format,
                            XIPropModeReplace, value.bytes.data(), static_cast<int>(value.items));
        DebugLog("pointer: %s changed on %s", name, devices[i].name);
        ++written;
    }
    X().IFreeDeviceInfo(devices);
    X().Sync(display, False);
    return written;
}

// libinput's profile switches: item 0 adaptive, item 1 flat (item 2, custom, stays off).
bool SelectAccelProfile(DeviceProperty& value, bool flat) {
    if (value.format != 8 || value.items < 2) {
        return false;
    }
    std::fill(value.bytes.begin(), value.bytes.end(), 0);
    value.bytes[flat ? 1 : 0] = 1;
    return true;
}

bool SetAccelSpeed(DeviceProperty& value, Atom floatType, float speed) {
    if (value.type != floatType || value.format != 32 || value.items < 1) {
        return false;
    }
    static_assert(sizeof(float) == sizeof(int32_t));
    std::memcpy(value.bytes.data(), &speed, sizeof speed);
    return true;
}

} // namespace

X11PointerBackend::X11PointerBackend(std::string displayName)
    : displayName_(std::move(displayName)) {}

bool X11PointerBackend::Reachable(const std::string& displayName) {
    return static_cast<bool>(OpenDisplay(displayName));
}

PointerSettingResult X11PointerBackend::SetAcceleration(int level) {
    const auto acceleration = XAccelerationOfLevel(level);
    if (!acceleration) {
        return PointerSettingResult::Failed;
    }
    DisplayPtr display = OpenDisplay(displayName_);
    if (!display) {
        return PointerSettingResult::Failed;
    }
    // The core control serves pointers of the older drivers; libinput pointers ignore it and
    // take their profile instead.
    X().ChangePointerControl(display.get(), True, True, acceleration->numerator,
                             acceleration->denominator, acceleration->threshold);
    const bool flat = IsFlatProfileLevel(level);
    ChangeOnEveryPointer(display.get(), "libinput Accel Profile Enabled",
                         [flat](DeviceProperty& value) { return SelectAccelProfile(value, flat); });
    X().Sync(display.get(), False);
    return PointerSettingResult::Done;
}

PointerSettingResult X11PointerBackend::SetSpeed(int speed) {
    DisplayPtr display = OpenDisplay(displayName_);
    if (!display) {
        return PointerSettingResult::Failed;
    }
    const Atom floatType = X().InternAtom(display.get(), "FLOAT", True);
    const auto value = static_cast<float>(LibinputSpeedOf(speed));
    const int written =
        floatType == None
            ? -1
            : ChangeOnEveryPointer(display.get(), "libinput Accel Speed",
                                   [&](DeviceProperty& property) {
                                       return SetAccelSpeed(property, floatType, value);
                                   });
    // Only libinput pointers have a speed of their own.
    return written > 0 ? PointerSettingResult::Done : PointerSettingResult::Unsupported;
}

PointerSettingResult X11PointerBackend::SetWheelLines(int) {
    return PointerSettingResult::Unsupported;
}

PointerSettingResult X11PointerBackend::SetDoubleClickTime(int) {
    return PointerSettingResult::Unsupported;
}

} // namespace zrv
