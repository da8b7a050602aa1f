// Where each piece of a profile lives in the mouse's configuration memory. Five profile
// areas of 256 bytes, a few global bytes and thirty macro slots; nothing else is written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zrv {

constexpr int DeviceProfileCount = 5;
constexpr uint32_t DeviceProfileStride = 256;

constexpr uint32_t TimestampAddress = 16;
constexpr size_t TimestampLength = 8; // a date-time double, days since 1899-12-30

constexpr uint32_t ActiveProfileAddress = 67;

constexpr uint32_t ReportRateCodeBase = 72;
constexpr size_t DpiTableLength = 42;
constexpr size_t ButtonTableLength = 77;
constexpr size_t LedBlockLength = 10;

// Apply writes every profile's button table with this many entries, whatever the profile's
// own ButtonCount says.
constexpr int32_t AppliedButtonCount = 15;

constexpr uint32_t MacroSlotBaseAddress = 1280;
constexpr uint32_t MacroSlotStride = 200;
constexpr int MacroSlotCount = 30;
constexpr size_t MacroSlotLength = 180; // 59 actions and the terminator, 3 bytes each

constexpr bool IsDeviceProfileIndex(int p) {
    return p >= 0 && p < DeviceProfileCount;
}

constexpr uint32_t ReportRateCodeAddress(int p) {
    return ReportRateCodeBase + p;
}
constexpr uint32_t DpiTableAddress(int p) {
    return p * DeviceProfileStride + 79;
}
constexpr uint32_t ButtonTableAddress(int p) {
    return p * DeviceProfileStride + 144;
}
constexpr uint32_t LedBlockAddress(int p) {
    return p * DeviceProfileStride + 241;
}
constexpr uint32_t MacroSlotAddress(uint32_t base, int i) {
    return base + i * MacroSlotStride;
}

// The profile areas must not run into each other or into the macro slots.
static_assert(DpiTableAddress(0) + DpiTableLength <= ButtonTableAddress(0));
static_assert(ButtonTableAddress(0) + ButtonTableLength <= LedBlockAddress(0));
static_assert(LedBlockAddress(0) + LedBlockLength <= DpiTableAddress(1));
static_assert(LedBlockAddress(4) + LedBlockLength <= MacroSlotBaseAddress);
static_assert(MacroSlotAddress(MacroSlotBaseAddress, MacroSlotCount - 1) + MacroSlotLength <=
              0x10000);

} // namespace zrv
