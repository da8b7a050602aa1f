// What the mouse holds of one profile: its button table, DPI table, report-rate code, LED
// block and the macro slots its buttons use. Read from the mouse, or made from a stored
// profile and the macro set the way Apply would write them, and turned back into a profile.
#pragma once

#include "device/ProfileEncoder.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zrv {

class TuiHIDData;
class TuiMacroSetClass;

struct TDeviceProfileImage {
    TButtonTableBytes Buttons{};
    TDpiTableBytes Dpi{};
    uint8_t ReportRateCode = 0;
    std::array<uint8_t, LedBlockLength> Led{};
    std::map<int, std::vector<uint8_t>> MacroSlots; // slot -> its bytes, as long as the button says
};

// The slots the button table's macro entries use, with the length each names (the longest
// when two entries name one slot differently).
std::map<int, size_t> UsedMacroSlots(const TButtonTableBytes& buttons);

// Reads profile `profileIndex` from the mouse. Returns 0 or the first failed call's result;
// `image` is complete only on 0.
uint32_t ReadDeviceProfileImage(TuiHIDData& hid, int profileIndex, TDeviceProfileImage& image);

// What Apply writes for `profile`: a button table of AppliedButtonCount entries and the slots
// of the current macro set that its macro entries use. Throws EncoderError.
TDeviceProfileImage DeviceImageOfProfile(const TMouseProfileInfo& profile,
                                         const TuiMacroSetClass& macros);

// The profile an image describes (fields the mouse does not hold are zero). Throws
// DecoderError when the bytes cannot be a profile.
std::unique_ptr<TMouseProfileInfo> ProfileOfDeviceImage(const TDeviceProfileImage& image);

} // namespace zrv
