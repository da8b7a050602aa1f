/*
 * Builds the image of one profile from either the mouse or a stored profile, and decodes such an
 * image back into a profile. Both builders fill the button table first and pass it to
 * UsedMacroSlots, because its macro entries tell which slots belong in the image and how long each
 * is. ProfileOfDeviceImage then relies on those slots: a button whose macro slot is absent or too
 * short makes it throw.
 */
#include "profile_json/DeviceProfileImage.h"

#include "device/DeviceMemoryMap.h"
#include "device/DeviceProtocol.h"
#include "device/ProfileDecoder.h"
#include "macros/TuiMacroSetClass.h"

#include <algorithm>
#include <cstring>

namespace zrv {

std::map<int, size_t> UsedMacroSlots(const TButtonTableBytes& buttons) {
    std::map<int, size_t> slots;
    // Byte 0 is the entry count, capped at ProfileButtonSlots; four-byte entries follow from byte
    // 1, so the entry with index 2 starts at byte 9.
    const int count = std::min<int>(buttons[0], ProfileButtonSlots);
    for (int button = 0; button < count; ++button) {
        const uint8_t* entry = &buttons[1 + 4 * static_cast<size_t>(button)];
        if (entry[0] != FunctionCodeMacro) {
            continue;
        }
        const int slot = entry[1] & 0x7F;
        // The length is stored low byte first: 0x0C and 0x01 give 12 + 256 = 268, then cut to
        // MacroSlotLength if that is smaller.
        const size_t length = std::min<size_t>(entry[2] | entry[3] << 8, MacroSlotLength);
        if (slot < MacroSlotCount && length > 0) {
            // A new map entry starts at 0, so the maximum also works for the first button naming
            // the slot.
            slots[slot] = std::max(slots[slot], length);
        }
    }
    return slots;
}

uint32_t ReadDeviceProfileImage(TuiHIDData& hid, int profileIndex, TDeviceProfileImage& image) {
    if (uint32_t result = ReadDeviceBlock(hid, ButtonTableAddress(profileIndex), image.Buttons)) {
        return result;
    }
    if (uint32_t result = ReadDeviceBlock(hid, DpiTableAddress(profileIndex), image.Dpi)) {
        return result;
    }
    if (uint32_t result =
            ReadDeviceByte(hid, ReportRateCodeAddress(profileIndex), image.ReportRateCode)) {
        return result;
    }
    if (uint32_t result = ReadDeviceBlock(hid, LedBlockAddress(profileIndex), image.Led)) {
        return result;
    }
    // An image used before may hold slots this profile does not use.
    image.MacroSlots.clear();
    for (const auto& [slot, length] : UsedMacroSlots(image.Buttons)) {
        std::vector<uint8_t> bytes(length);
        if (uint32_t result =
                ReadDeviceBlock(hid, MacroSlotAddress(MacroSlotBaseAddress, slot), bytes)) {
            return result;
        }
        image.MacroSlots[slot] = std::move(bytes);
    }
    return 0;
}

TDeviceProfileImage DeviceImageOfProfile(const TMouseProfileInfo& profile,
                                         const TuiMacroSetClass& macros) {
    auto applied = std::make_unique<TMouseProfileInfo>(profile);
    // The encoders see AppliedButtonCount instead of the profile's own count, which is why a copy
    // is changed and the caller's profile stays as it is.
    applied->ConfigInfo.ButtonCount = AppliedButtonCount;
    TDeviceProfileImage image;
    image.Buttons = EncodeButtonTable(*applied);
    image.Dpi = EncodeDpiTable(*applied);
    image.ReportRateCode = EncodeReportRateCode(*applied);
    image.Led = EncodeLedBlock(applied->ConfigInfo.LEDConfig);
    // Apply writes the slots from the current macro set, by the index the buttons name.
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    std::memset(static_cast<void*>(list.get()), 0, sizeof *list);
    macros.CurrentMacroClass().GetMacroKeyInfoList(*list);
    auto slots = std::make_unique<TMacroSlotImage>(EncodeMacroSlots(*list));
    for (const auto& [slot, length] : UsedMacroSlots(image.Buttons)) {
        const uint8_t* begin = slots->SlotBuffers[slot];
        image.MacroSlots[slot] = std::vector<uint8_t>(begin, begin + length);
    }
    return image;
}

std::unique_ptr<TMouseProfileInfo> ProfileOfDeviceImage(const TDeviceProfileImage& image) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof *profile);
    TMOUSECONFIGINFO& config = profile->ConfigInfo;
    DecodeButtonTable(image.Buttons, config);
    DecodeDpiTable(image.Dpi, config);
    config.ReportRate = DecodeReportRateCode(image.ReportRateCode);
    config.LEDConfig = DecodeLedBlock(image.Led);
    for (int button = 0; button < config.ButtonCount; ++button) {
        TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
        if (entry.FunctionCode != FunctionCodeMacro || entry.MacroKeyInfo.MacroListCount == 0) {
            continue;
        }
        const auto slot = image.MacroSlots.find(entry.MacroKeyInfo.nMacroIndex);
        if (slot == image.MacroSlots.end()) {
            throw DecoderError("button " + std::to_string(button + 1) + ": macro slot " +
                               std::to_string(entry.MacroKeyInfo.nMacroIndex + 1) +
                               " was not read");
        }
        // The span is one three-byte group longer than the actions: 5 actions need 3 * 6 = 18
        // bytes. The slot may hold more, since it is kept at the longest length its buttons name,
        // so only this button's part is decoded.
        const size_t length = 3 * (static_cast<size_t>(entry.MacroKeyInfo.MacroListCount) + 1);
        if (length > slot->second.size()) {
            throw DecoderError("button " + std::to_string(button + 1) + ": macro of " +
                               std::to_string(length) + " bytes is longer than a macro slot");
        }
        DecodeMacroSlot(std::span<const uint8_t>(slot->second).first(length), entry.MacroKeyInfo);
    }
    return profile;
}

} // namespace zrv
