#include "device/DeviceWriter.h"

#include "device/DeviceProtocol.h"

#include <cstring>

namespace zrv {

uint32_t WriteButtonTable(TuiHIDData& hid, int profileIndex, const TButtonTableBytes& table) {
    if (!IsDeviceProfileIndex(profileIndex)) {
        return HidErrorInvalidRequest;
    }
    return WriteDeviceBlock(hid, ButtonTableAddress(profileIndex), table);
}

uint32_t WriteDpiTable(TuiHIDData& hid, int profileIndex, const TDpiTableBytes& table) {
    if (!IsDeviceProfileIndex(profileIndex)) {
        return HidErrorInvalidRequest;
    }
    return WriteDeviceBlock(hid, DpiTableAddress(profileIndex), table);
}

uint32_t WriteLedBlock(TuiHIDData& hid, int profileIndex, const TLEDCONFIG& led) {
    if (!IsDeviceProfileIndex(profileIndex)) {
        return HidErrorInvalidRequest;
    }
    return WriteDeviceBlock(hid, LedBlockAddress(profileIndex), EncodeLedBlock(led));
}

uint32_t WriteReportRateCode(TuiHIDData& hid, int profileIndex, uint8_t code) {
    if (!IsDeviceProfileIndex(profileIndex)) {
        return HidErrorInvalidRequest;
    }
    return WriteDeviceByte(hid, ReportRateCodeAddress(profileIndex), code);
}

uint32_t WriteActiveProfile(TuiHIDData& hid, int profileIndex) {
    if (!IsDeviceProfileIndex(profileIndex)) {
        return HidErrorInvalidRequest;
    }
    return WriteDeviceByte(hid, ActiveProfileAddress, static_cast<uint8_t>(profileIndex));
}

uint32_t WriteTimestamp(TuiHIDData& hid, double dateTime) {
    static_assert(sizeof dateTime == TimestampLength);
    uint8_t bytes[TimestampLength];
    std::memcpy(bytes, &dateTime, sizeof bytes); // little-endian host, as the mouse stores it
    return WriteDeviceBlock(hid, TimestampAddress, bytes);
}

uint32_t WriteMacroSlots(TuiHIDData& hid, const TMacroSlotImage& image, uint32_t baseAddress) {
    for (const int32_t count : image.ByteCounts) {
        if (count < 0 || static_cast<size_t>(count) > MacroSlotLength) {
            return HidErrorInvalidRequest;
        }
    }
    uint32_t result = HidSuccess;
    for (int i = 0; i < MacroSlotCount; ++i) {
        const int32_t count = image.ByteCounts[i];
        if (count > 0) {
            result = WriteDeviceBlock(hid, MacroSlotAddress(baseAddress, i),
                                      std::span(image.SlotBuffers[i], static_cast<size_t>(count)));
        }
    }
    return result;
}

uint32_t ReadCurrentDpiIndex(TuiHIDData& hid, int32_t& index) {
    uint8_t activeProfile = 0;
    if (const uint32_t result = ReadDeviceByte(hid, ActiveProfileAddress, activeProfile)) {
        return result;
    }
    if (!IsDeviceProfileIndex(activeProfile)) {
        return DeviceErrorBadAnswer;
    }
    TDpiTableBytes table{};
    if (const uint32_t result = ReadDeviceBlock(hid, DpiTableAddress(activeProfile), table)) {
        return result;
    }
    index = table[1];
    return HidSuccess;
}

} // namespace zrv
