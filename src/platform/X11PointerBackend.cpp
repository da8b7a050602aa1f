#include "platform/X11PointerBackend.h"

#include "common/DebugLog.h"
#include "platform/PointerMapping.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace zrv {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr OpenDisplay(const std::string& name) {
    return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

bool HasXInput2(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        return false;
    }
    int major = 2;
    int minor = 0;
    return XIQueryVersion(display, &major, &minor) == Success;
}

// Whether the device carries the property with 32-bit values of the given type.
bool DeviceHasProperty(Display* display, int deviceId, Atom property, Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const Status status = XIGetProperty(display, deviceId, property, 0, 1, False, AnyPropertyType,
                                        &actualType, &actualFormat, &items, &bytesAfter, &data);
    if (data) {
        XFree(data);
    }
    return status == Success && actualType == type && actualFormat == 32 && items >= 1;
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
    XChangePointerControl(display.get(), True, True, acceleration->numerator,
                          acceleration->denominator, acceleration->threshold);
    XSync(display.get(), False);
    return PointerSettingResult::Done;
}

PointerSettingResult X11PointerBackend::SetSpeed(int speed) {
    DisplayPtr display = OpenDisplay(displayName_);
    if (!display) {
        return PointerSettingResult::Failed;
    }
    if (!HasXInput2(display.get())) {
        return PointerSettingResult::Unsupported;
    }
    const Atom speedProperty = XInternAtom(display.get(), "libinput Accel Speed", True);
    const Atom floatType = XInternAtom(display.get(), "FLOAT", True);
    if (speedProperty == None || floatType == None) {
        return PointerSettingResult::Unsupported; // no libinput driver in this server
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display.get(), XIAllDevices, &count);
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        if (device.use != XISlavePointer ||
            !DeviceHasProperty(display.get(), device.deviceid, speedProperty, floatType)) {
            continue;
        }
        float value = static_cast<float>(LibinputSpeedOf(speed));
        // XI2 carries 32-bit items as 32-bit words (unlike the core protocol's longs).
        int32_t word = 0;
        static_assert(sizeof(float) == sizeof(int32_t));
        std::memcpy(&word, &value, sizeof value);
        XIChangeProperty(display.get(), device.deviceid, speedProperty, floatType, 32,
                         XIPropModeReplace, reinterpret_cast<unsigned char*>(&word), 1);
        DebugLog("pointer: accel speed %.2f on %s", value, device.name);
        ++changed;
    }
    XIFreeDeviceInfo(devices);
    XSync(display.get(), False);
    return changed > 0 ? PointerSettingResult::Done : PointerSettingResult::Unsupported;
}

PointerSettingResult X11PointerBackend::SetWheelLines(int) {
    return PointerSettingResult::Unsupported;
}

PointerSettingResult X11PointerBackend::SetDoubleClickTime(int) {
    return PointerSettingResult::Unsupported;
}

} // namespace zrv
