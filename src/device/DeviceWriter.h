// Places each encoded piece of a profile at its address in the mouse's memory, one block
// write per piece, and reads back the DPI level the mouse is using. A profile index outside
// 0..4 is a caller error answered with HidErrorInvalidRequest, nothing sent.
#pragma once

#include "device/ProfileEncoder.h"

#include <cstdint>

namespace zrv {

class TuiHIDData;

uint32_t WriteButtonTable(TuiHIDData& hid, int profileIndex, const TButtonTableBytes& table);
uint32_t WriteDpiTable(TuiHIDData& hid, int profileIndex, const TDpiTableBytes& table);
// Takes the plain record; the colour bytes are inverted on the way.
uint32_t WriteLedBlock(TuiHIDData& hid, int profileIndex, const TLEDCONFIG& led);
uint32_t WriteReportRateCode(TuiHIDData& hid, int profileIndex, uint8_t code);
uint32_t WriteActiveProfile(TuiHIDData& hid, int profileIndex);
// `dateTime` is a local date and time as days since 1899-12-30.
uint32_t WriteTimestamp(TuiHIDData& hid, double dateTime);

// Writes every slot whose byte count is above 0 at base + i * 200 and returns the result of
// the last write (0 when none was needed). A count outside 0..180 makes the image invalid:
// nothing is written and HidErrorInvalidRequest is returned.
uint32_t WriteMacroSlots(TuiHIDData& hid, const TMacroSlotImage& image,
                         uint32_t baseAddress = MacroSlotBaseAddress);

// Reads the active profile p at address 67, then p's DPI table, and gives its active level.
// Returns the first failure and leaves `index` as it was; an active profile outside 0..4
// is answered with DeviceErrorBadAnswer.
uint32_t ReadCurrentDpiIndex(TuiHIDData& hid, int32_t& index);

} // namespace zrv
