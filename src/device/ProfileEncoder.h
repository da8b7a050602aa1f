// Turns a profile and a macro list into the bytes the mouse keeps in its configuration
// memory. Every encoder works on the record it is given and either returns the complete
// piece or throws EncoderError naming the value that does not fit; it never returns a
// partly filled piece.
#pragma once

#include "common/MacroRecords.h"
#include "common/ProfileRecords.h"
#include "device/DeviceMemoryMap.h"

#include <array>
#include <cstdint>

namespace zrv {

using TButtonTableBytes = std::array<uint8_t, ButtonTableLength>;
using TDpiTableBytes = std::array<uint8_t, DpiTableLength>;
using TMacroActionBytes = std::array<uint8_t, 3>;

#pragma pack(push, 1)
// The macros of a list in device form. A byte count of 0 means the slot is not sent; the
// caller zeroes the counts of macros no button uses.
struct TMacroSlotImage {
    uint8_t SlotBuffers[MacroSlotCount][MacroSlotLength];
    int32_t ByteCounts[MacroSlotCount];
};
#pragma pack(pop)
static_assert(sizeof(TMacroSlotImage) == 5520);

constexpr int MaxDeviceButtonCount = ProfileButtonSlots;

// Report-rate codes of the mouse.
constexpr uint8_t ReportRateCode125Hz = 8;
constexpr uint8_t ReportRateCode250Hz = 4;
constexpr uint8_t ReportRateCode500Hz = 2;
constexpr uint8_t ReportRateCode1000Hz = 1;

TButtonTableBytes EncodeButtonTable(const TMouseProfileInfo& profile);
// One entry of the button table: the function code and its three data bytes.
std::array<uint8_t, 4> EncodeButtonEntry(const TBUTTONFUNCINFO& entry, int button);
TDpiTableBytes EncodeDpiTable(const TMouseProfileInfo& profile);
uint8_t EncodeReportRateCode(const TMouseProfileInfo& profile);
TMacroSlotImage EncodeMacroSlots(const TMACROKEYINFOLIST& macros);
TMacroActionBytes EncodeMacroAction(const TMACROKEY& action);

// The rate in Hz of a report-rate code as the mouse reports it (1 = 1000, 2 = 500,
// 8 = 125, anything else 250).
int ReportRateOfCode(uint8_t code);

// The LED block as stored: R, G and B inverted, the other bytes as they are.
std::array<uint8_t, LedBlockLength> EncodeLedBlock(const TLEDCONFIG& led);

} // namespace zrv
