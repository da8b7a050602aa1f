#include "device/ProfileEncoder.h"

#include "device/EncoderError.h"
#include "input/KeyNames.h"
#include "input/PredefinedKeys.h"

#include <cstring>
#include <string>

namespace zrv {

namespace {

constexpr int64_t ByteMax = 0xFF;
constexpr int64_t WordMax = 0xFFFF;

int64_t CheckedRange(const std::string& field, int64_t value, int64_t max) {
    if (value < 0 || value > max) {
        throw EncoderError(field, value, "0.." + std::to_string(max));
    }
    return value;
}

uint8_t CheckedByte(const std::string& field, int64_t value) {
    return static_cast<uint8_t>(CheckedRange(field, value, ByteMax));
}

uint8_t LowByte(uint32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}
uint8_t HighByte(uint32_t value) {
    return static_cast<uint8_t>(value >> 8 & 0xFF);
}

// One macro action in device form, from its parts. Values are taken wide so that the loop
// terminator, whose count is a 16-bit field, is checked like every other byte.
TMacroActionBytes EncodeDeviceAction(const std::string& field, int64_t type, int64_t state,
                                     int64_t value1, int64_t value2) {
    if (state != KEY_STATE_UP && state != KEY_STATE_DOWN) {
        return {0, 0, 0};
    }
    switch (type) {
    case MACRO_ACTION_KEY: {
        const int32_t usage =
            GetKeyHIDCode(static_cast<int32_t>(value1), static_cast<int32_t>(value2));
        return {static_cast<uint8_t>(MACRO_ACTION_KEY + 128 * state),
                CheckedByte(field + " key usage", usage), CheckedByte(field + " VALUE2", value2)};
    }
    case MACRO_ACTION_DELAY:
        return {MACRO_ACTION_DELAY, CheckedByte(field + " VALUE1", value1),
                CheckedByte(field + " VALUE2", value2)};
    case MACRO_ACTION_LOOP:
        return {static_cast<uint8_t>(MACRO_ACTION_LOOP + 128 * state),
                value1 >= 1 ? uint8_t{0} : CheckedByte(field + " loop count", value2), 0};
    default:
        return {CheckedByte(field + " type", type + 128 * state),
                CheckedByte(field + " VALUE1", value1), CheckedByte(field + " VALUE2", value2)};
    }
}

// The device length of a macro: its actions and the terminator, or 0 for an empty macro.
int64_t DeviceMacroLength(const TMACROKEYINFO& macro) {
    return macro.MacroListCount > 0 ? 3 * (int64_t{macro.MacroListCount} + 1) : 0;
}

std::array<uint8_t, 3> EncodeButtonData(const TBUTTONFUNCINFO& entry, const std::string& field) {
    switch (entry.FunctionCode) {
    case FunctionCodeValue11:
    case FunctionCodeValue12:
        return {CheckedByte(field + " FunctionValue", entry.FunctionValue), 0, 0};
    case FunctionCodeConsumerKey:
        return {0,
                CheckedByte(field + " consumer usage low byte", entry.ConsumerKeyInfo.nKeyValue1),
                CheckedByte(field + " consumer usage high byte", entry.ConsumerKeyInfo.nKeyValue2)};
    case FunctionCodeComboKey: {
        const TCOMBOKEYINFO& combo = entry.ComboKeyInfo;
        return {ComboModifierToHidModifier(combo.nModifier),
                CheckedByte(field + " key 1 usage",
                            GetKeyHIDCode(combo.nKeyValue1, combo.nKey1Extended)),
                CheckedByte(field + " key 2 usage",
                            GetKeyHIDCode(combo.nKeyValue2, combo.nKey2Extended))};
    }
    case FunctionCodeSingleKey:
        return {0,
                CheckedByte(field + " key usage", GetKeyHIDCode(entry.SingleKeyInfo.nKeyValue1,
                                                                entry.SingleKeyInfo.nKey1Extended)),
                0};
    case FunctionCodeMacro: {
        const TMACROKEYINFO& macro = entry.MacroKeyInfo;
        const int64_t index = int64_t{macro.nMacroIndex} + (macro.nLoopRunWhenPressed ? 0x80 : 0);
        const auto length = static_cast<uint32_t>(
            CheckedRange(field + " macro length", DeviceMacroLength(macro), WordMax));
        return {CheckedByte(field + " macro index", index), LowByte(length), HighByte(length)};
    }
    case FunctionCodeFireKey:
        return {CheckedByte(field + " fire count", entry.FireKeyInfo.nLoopCount),
                LowByte(entry.FireKeyInfo.DelyValue), HighByte(entry.FireKeyInfo.DelyValue)};
    case FunctionCodeHostNotify:
        return {entry.NotifyMask[0], entry.NotifyMask[1], entry.NotifyMask[2]};
    default:
        return {0, 0, 0};
    }
}

} // namespace

TButtonTableBytes EncodeButtonTable(const TMouseProfileInfo& profile) {
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    const auto count =
        static_cast<int>(CheckedRange("ButtonCount", config.ButtonCount, MaxDeviceButtonCount));
    TButtonTableBytes table{};
    table[0] = static_cast<uint8_t>(count);
    for (int button = 0; button < count; ++button) {
        const auto bytes = EncodeButtonEntry(config.ButtonFuncInfo[button], button);
        std::memcpy(&table[1 + 4 * static_cast<size_t>(button)], bytes.data(), bytes.size());
    }
    return table;
}

std::array<uint8_t, 4> EncodeButtonEntry(const TBUTTONFUNCINFO& entry, int button) {
    const std::string field = "button " + std::to_string(button);
    const auto data = EncodeButtonData(entry, field);
    return {CheckedByte(field + " FunctionCode", entry.FunctionCode), data[0], data[1], data[2]};
}

TDpiTableBytes EncodeDpiTable(const TMouseProfileInfo& profile) {
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    TDpiTableBytes table{};
    table[0] = CheckedByte("CPILevel", config.CPILevel);
    table[1] = CheckedByte("CurrentCPIIndex", config.CurrentCPIIndex);
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        const TCPISTATE& state = config.CPIState[level];
        const uint32_t x = state.X / 50u;
        const uint32_t y = state.Y / 50u;
        const size_t at = 2 + 8 * static_cast<size_t>(level);
        table[at] = CheckedByte("DPI level " + std::to_string(level) + " Enabled", state.Enabled);
        table[at + 1] = LowByte(x);
        table[at + 2] = HighByte(x);
        table[at + 3] = LowByte(y);
        table[at + 4] = HighByte(y);
        table[at + 5] = static_cast<uint8_t>((1u << level) - 1); // the lowest `level` bits
    }
    return table;
}

uint8_t EncodeReportRateCode(const TMouseProfileInfo& profile) {
    switch (profile.ConfigInfo.ReportRate) {
    case 125:
        return ReportRateCode125Hz;
    case 250:
        return ReportRateCode250Hz;
    case 500:
        return ReportRateCode500Hz;
    case 1000:
        return ReportRateCode1000Hz;
    default:
        throw EncoderError("ReportRate", profile.ConfigInfo.ReportRate, "125, 250, 500 or 1000");
    }
}

int ReportRateOfCode(uint8_t code) {
    switch (code) {
    case ReportRateCode1000Hz:
        return 1000;
    case ReportRateCode500Hz:
        return 500;
    case ReportRateCode125Hz:
        return 125;
    default:
        return 250;
    }
}

TMacroActionBytes EncodeMacroAction(const TMACROKEY& action) {
    return EncodeDeviceAction("macro action", action.nKeyType, action.nKeyState, action.VALUE1,
                              action.VALUE2);
}

TMacroSlotImage EncodeMacroSlots(const TMACROKEYINFOLIST& macros) {
    const auto macroCount =
        static_cast<int>(CheckedRange("nMacroInfoCount", macros.nMacroInfoCount, MacroSlotCount));
    TMacroSlotImage image{};
    for (int i = 0; i < macroCount; ++i) {
        const TMACROKEYINFO& macro = macros.MacroInfos[i];
        const std::string field = "macro " + std::to_string(i);
        const auto actions = static_cast<int>(
            CheckedRange(field + " MacroListCount", macro.MacroListCount, MacroActionLimit));
        uint8_t* slot = image.SlotBuffers[i];
        for (int a = 0; a < actions; ++a) {
            const TMACROKEY& action = macro.MacroList[a];
            const auto bytes =
                EncodeDeviceAction(field + " action " + std::to_string(a), action.nKeyType,
                                   action.nKeyState, action.VALUE1, action.VALUE2);
            std::memcpy(slot + 3 * a, bytes.data(), bytes.size());
        }
        const auto terminator = EncodeDeviceAction(field, MACRO_ACTION_LOOP, KEY_STATE_UP,
                                                   macro.nLoopRunWhenPressed, macro.nLoopCount);
        std::memcpy(slot + 3 * actions, terminator.data(), terminator.size());
        image.ByteCounts[i] = 3 * (actions + 1);
    }
    return image;
}

std::array<uint8_t, LedBlockLength> EncodeLedBlock(const TLEDCONFIG& led) {
    std::array<uint8_t, LedBlockLength> block{};
    std::memcpy(block.data(), &led, sizeof led);
    for (size_t i = 0; i < 3; ++i) {
        block[i] = static_cast<uint8_t>(255 - block[i]);
    }
    return block;
}

} // namespace zrv
