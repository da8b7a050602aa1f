#include "device/ProfileDecoder.h"

#include "common/FunctionTable.h"
#include "input/KeyNames.h"
#include "input/PredefinedKeys.h"

#include <cstring>

namespace zrv {

namespace {

constexpr int MacroMenuRow = 37;
constexpr int32_t FirstMacroMenuItem = 1102;
constexpr int KeyCodesTried = 256;

uint16_t Word(uint8_t low, uint8_t high) {
    return static_cast<uint16_t>(high << 8 | low);
}

std::string ByteText(uint8_t value) {
    return std::to_string(value);
}

// The key of a usage the mouse holds; a usage no key sends cannot be put into a record.
void DecodeKey(int32_t usage, uint16_t& virtualKey, uint16_t& selector, const std::string& field) {
    if (!KeyOfHidUsage(usage, virtualKey, selector)) {
        throw DecoderError(field + ": no key sends HID usage " + std::to_string(usage));
    }
}

} // namespace

uint8_t FunctionClassOfCode(int32_t code) {
    switch (code) {
    case FunctionCodeConsumerKey:
        return FunctionClassConsumer;
    case FunctionCodeComboKey:
        return FunctionClassCombo;
    case FunctionCodeSingleKey:
        return FunctionClassSingleKey;
    case FunctionCodeMacro:
        return FunctionClassMacro;
    case FunctionCodeFireKey:
        return FunctionClassFire;
    case FunctionCodeHostNotify:
        return FunctionClassHostNotify;
    default:
        return FunctionClassBasic;
    }
}

namespace {

void DecodeData(const std::array<uint8_t, 4>& bytes, TBUTTONFUNCINFO& entry,
                const std::string& field) {
    const uint8_t d1 = bytes[1], d2 = bytes[2], d3 = bytes[3];
    switch (entry.FunctionCode) {
    case FunctionCodeValue11:
    case FunctionCodeValue12:
        entry.FunctionValue = d1;
        break;
    case FunctionCodeConsumerKey:
        entry.ConsumerKeyInfo.nKeyValue1 = d2;
        entry.ConsumerKeyInfo.nKeyValue2 = d3;
        break;
    case FunctionCodeComboKey: {
        TCOMBOKEYINFO& combo = entry.ComboKeyInfo;
        combo.nModifier = HidModifierToComboModifier(d1);
        DecodeKey(d2, combo.nKeyValue1, combo.nKey1Extended, field + " key 1");
        DecodeKey(d3, combo.nKeyValue2, combo.nKey2Extended, field + " key 2");
        break;
    }
    case FunctionCodeSingleKey:
        DecodeKey(d2, entry.SingleKeyInfo.nKeyValue1, entry.SingleKeyInfo.nKey1Extended,
                  field + " key");
        break;
    case FunctionCodeMacro: {
        TMACROKEYINFO& macro = entry.MacroKeyInfo;
        macro.nMacroIndex = d1 & 0x7F;
        macro.nLoopRunWhenPressed = d1 >> 7;
        const uint16_t length = Word(d2, d3);
        if (length != 0 && (length % 3 != 0 || length < 6)) {
            throw DecoderError(field + ": macro length " + std::to_string(length) +
                               " is no whole number of actions");
        }
        macro.MacroListCount = length == 0 ? 0 : length / 3 - 1;
        break;
    }
    case FunctionCodeFireKey:
        entry.FireKeyInfo.nLoopCount = d1;
        entry.FireKeyInfo.DelyValue = Word(d2, d3);
        break;
    case FunctionCodeHostNotify:
        entry.NotifyMask[0] = d1;
        entry.NotifyMask[1] = d2;
        entry.NotifyMask[2] = d3;
        break;
    default:
        break;
    }
    // What the encoder writes for this entry must be what the mouse holds, or the bytes
    // came from somewhere else and cannot be a record.
    if (EncodeButtonEntry(entry, 0) != bytes) {
        throw DecoderError(field + ": bytes " + ByteText(bytes[0]) + " " + ByteText(d1) + " " +
                           ByteText(d2) + " " + ByteText(d3) + " are no entry of function code " +
                           std::to_string(entry.FunctionCode));
    }
}

// The row whose entry the window would have built for these bytes: a predefined entry whose
// data matches (CUT rather than COMBO KEY for Ctrl+X), else the first row of the code whose
// data the user chooses.
int RowOfDecodedEntry(const TBUTTONFUNCINFO& entry, int button) {
    const auto bytes = EncodeButtonEntry(entry, button);
    const auto table = FunctionTable();
    int plainRow = -1;
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        if (table[row].FunctionCode != entry.FunctionCode) {
            continue;
        }
        TBUTTONFUNCINFO predefined{};
        predefined.FunctionCode = entry.FunctionCode;
        if (FillPredefinedEntryData(row, predefined)) {
            if (EncodeButtonEntry(predefined, button) == bytes) {
                return row;
            }
        } else if (plainRow < 0 && entry.FunctionCode != FunctionCodeConsumerKey) {
            plainRow = row; // only predefined consumer rows name a usage
        }
    }
    return plainRow;
}

} // namespace

bool FillPredefinedEntryData(int row, TBUTTONFUNCINFO& entry) {
    THID_CODE_INFO usage{};
    if (row >= 7 && row <= 14) {
        GetComboKeyA(row - 7, entry.ComboKeyInfo);
        return true;
    }
    if (row >= 15 && row <= 20) {
        GetComboKeyB(row - 15, entry.ComboKeyInfo);
        return true;
    }
    if (row >= 21 && row <= 28) {
        GetConsumerBrowserKey(row - 21, usage);
    } else if (row >= 29 && row <= 36) {
        GetConsumerMediaKey(row - 29, usage);
    } else if (row != GenericFunctionRow) {
        return false;
    }
    entry.ConsumerKeyInfo.nKeyValue1 = usage.nKeyValue1 & 0xFF;
    entry.ConsumerKeyInfo.nKeyValue2 = usage.nKeyValue1 >> 8;
    entry.ConsumerKeyInfo.nModifier = 0;
    return true;
}

uint16_t HidModifierToComboModifier(uint8_t hidModifier) {
    uint16_t bits = 0;
    if (hidModifier & 1)
        bits |= 2; // Ctrl
    if (hidModifier & 2)
        bits |= 4; // Shift
    if (hidModifier & 4)
        bits |= 1; // Alt
    if (hidModifier & 8)
        bits |= 8; // Win
    return bits;
}

bool KeyOfHidUsage(int32_t usage, uint16_t& virtualKey, uint16_t& selector) {
    if (usage == 0) {
        virtualKey = 0;
        selector = 0;
        return true;
    }
    for (const uint16_t tried : {uint16_t{0}, uint16_t{1}}) {
        for (int32_t code = 0; code < KeyCodesTried; ++code) {
            if (GetKeyHIDCode(code, tried) == usage) {
                virtualKey = static_cast<uint16_t>(code);
                selector = tried;
                return true;
            }
        }
    }
    return false;
}

void DecodeButtonEntry(const std::array<uint8_t, 4>& bytes, int button, TBUTTONFUNCINFO& entry) {
    std::memset(static_cast<void*>(&entry), 0, sizeof entry);
    entry.ButtonIndex = static_cast<uint16_t>(button);
    entry.FunctionCode = bytes[0];
    entry.FunctionClass = FunctionClassOfCode(entry.FunctionCode);
    DecodeData(bytes, entry, "button " + std::to_string(button + 1));
    const int row = RowOfDecodedEntry(entry, button);
    entry.FunctionRowIndex = static_cast<uint16_t>(row < 0 ? GenericFunctionRow : row);
    entry.MenuItemID = FunctionTable()[entry.FunctionRowIndex].MenuID;
    if (row == MacroMenuRow) {
        entry.MenuItemID = FirstMacroMenuItem + entry.MacroKeyInfo.nMacroIndex;
    }
}

void DecodeButtonTable(const TButtonTableBytes& table, TMOUSECONFIGINFO& config) {
    const int count = table[0];
    if (count > ProfileButtonSlots) {
        throw DecoderError("button count " + std::to_string(count) + " (allowed: 0.." +
                           std::to_string(ProfileButtonSlots) + ")");
    }
    config.ButtonCount = count;
    for (int button = 0; button < count; ++button) {
        std::array<uint8_t, 4> bytes;
        std::memcpy(bytes.data(), &table[1 + 4 * static_cast<size_t>(button)], bytes.size());
        DecodeButtonEntry(bytes, button, config.ButtonFuncInfo[button]);
    }
}

void DecodeDpiTable(const TDpiTableBytes& table, TMOUSECONFIGINFO& config) {
    config.CPILevel = table[0];
    config.CurrentCPIIndex = table[1];
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        const size_t at = 2 + 8 * static_cast<size_t>(level);
        const std::string field = "DPI level " + std::to_string(level + 1);
        const uint32_t x = Word(table[at + 1], table[at + 2]) * 50u;
        const uint32_t y = Word(table[at + 3], table[at + 4]) * 50u;
        if (x > 0xFFFF || y > 0xFFFF) {
            throw DecoderError(field + ": more DPI than a profile can hold");
        }
        TCPISTATE& state = config.CPIState[level];
        state.Enabled = table[at];
        state.X = static_cast<uint16_t>(x);
        state.Y = static_cast<uint16_t>(y);
    }
}

uint16_t DecodeReportRateCode(uint8_t code) {
    switch (code) {
    case ReportRateCode125Hz:
        return 125;
    case ReportRateCode250Hz:
        return 250;
    case ReportRateCode500Hz:
        return 500;
    case ReportRateCode1000Hz:
        return 1000;
    default:
        throw DecoderError("report-rate code " + std::to_string(code) + " (allowed: 8, 4, 2, 1)");
    }
}

TLEDCONFIG DecodeLedBlock(const std::array<uint8_t, LedBlockLength>& block) {
    TLEDCONFIG led;
    std::memcpy(&led, block.data(), sizeof led);
    led.R = static_cast<uint8_t>(255 - led.R);
    led.G = static_cast<uint8_t>(255 - led.G);
    led.B = static_cast<uint8_t>(255 - led.B);
    return led;
}

TMACROKEY DecodeMacroAction(const TMacroActionBytes& bytes) {
    TMACROKEY action{};
    const int type = bytes[0] & 0x7F;
    action.nKeyType = static_cast<uint16_t>(type);
    action.nKeyState = type == MACRO_ACTION_DELAY ? KEY_STATE_UP : bytes[0] >> 7;
    action.VALUE1 = bytes[1];
    action.VALUE2 = bytes[2];
    if (type == MACRO_ACTION_LOOP) {
        action.VALUE1 = 0; // a loop action carries its count in VALUE2
        action.VALUE2 = bytes[1];
    }
    if (type == MACRO_ACTION_KEY) {
        uint16_t code = 0;
        bool found = false;
        for (int32_t tried = 0; tried < KeyCodesTried && !found; ++tried) {
            if (GetKeyHIDCode(tried, bytes[2]) == bytes[1]) {
                code = static_cast<uint16_t>(tried);
                found = true;
            }
        }
        if (!found) {
            throw DecoderError("macro action: no key sends HID usage " + ByteText(bytes[1]));
        }
        action.VALUE1 = static_cast<uint8_t>(code);
    }
    if (EncodeMacroAction(action) != bytes) {
        throw DecoderError("macro action bytes " + ByteText(bytes[0]) + " " + ByteText(bytes[1]) +
                           " " + ByteText(bytes[2]) + " are no action");
    }
    return action;
}

void DecodeMacroSlot(std::span<const uint8_t> bytes, TMACROKEYINFO& macro) {
    if (bytes.size() < 3 || bytes.size() % 3 != 0 || bytes.size() > MacroSlotLength) {
        throw DecoderError("macro slot of " + std::to_string(bytes.size()) + " bytes");
    }
    const size_t actions = bytes.size() / 3 - 1;
    macro.MacroListCount = static_cast<int32_t>(actions);
    for (size_t a = 0; a < actions; ++a) {
        macro.MacroList[a] = DecodeMacroAction({bytes[3 * a], bytes[3 * a + 1], bytes[3 * a + 2]});
    }
    const uint8_t* end = &bytes[3 * actions];
    if (end[0] != MACRO_ACTION_LOOP || end[2] != 0 || (macro.nLoopRunWhenPressed && end[1] != 0)) {
        throw DecoderError("macro slot does not end with its loop terminator");
    }
    macro.nLoopCount = macro.nLoopRunWhenPressed ? 0 : end[1];
}

} // namespace zrv
