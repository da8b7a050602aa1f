// Writing a profile document.
#include "profile_json/ProfileJson.h"

#include "common/TextFields.h"
#include "input/KeyNames.h"
#include "profile_json/ProfileJsonValues.h"

#include <algorithm>
#include <cstdio>

namespace zrv {

using profile_json::Json;
using namespace profile_json;

namespace {

Json KeyValue(uint16_t virtualKey, uint16_t selector) {
    Json key = Json::object();
    const std::string name = KeyName(virtualKey);
    // A key code without a name is written as its number, so the document still tells which key is
    // stored.
    if (name.empty()) {
        key["key"] = virtualKey;
    } else {
        key["key"] = name;
    }
    // Both 0 and KeyRowStandard read as not extended; other selectors give true, so the exact
    // selector is not in the document.
    key["extended"] = selector != 0 && selector != KeyRowStandard;
    return key;
}

// States other than down and up stay numbers instead of being forced into one of the two words.
Json StateValue(uint16_t state) {
    if (state == KEY_STATE_DOWN) {
        return "down";
    }
    if (state == KEY_STATE_UP) {
        return "up";
    }
    return state;
}

// Key, mouse and delay actions get their readable form only if a check on the stored fields holds.
// A failed check leaves the switch with value still an empty object, so the raw form at the end
// never mixes with a readable one.
Json ActionValue(const TMACROKEY& action) {
    Json value = Json::object();
    switch (action.nKeyType) {
    case MACRO_ACTION_KEY:
        // The mouse receives the extended flag as it is, so only 0 and 1 read as a flag.
        if (action.nKeyExtended <= 1) {
            value = KeyValue(action.nKeyValue, action.nKeyExtended);
            value["state"] = StateValue(action.nKeyState);
            return value;
        }
        break;
    case MACRO_ACTION_MOUSE:
        // The readable form has no member for MouseKey_Index, so a nonzero one would be lost here.
        if (action.MouseKey_Index == 0) {
            value["mouse"] = NamedOrNumber(MouseButtonNames, action.MouseKeyValue);
            value["state"] = StateValue(action.nKeyState);
            return value;
        }
        break;
    case MACRO_ACTION_MEDIA:
        value["media"] = action.actionKeyCode();
        value["state"] = StateValue(action.nKeyState);
        return value;
    case MACRO_ACTION_DELAY:
        // The delay form writes no state, so it is kept for KEY_STATE_UP: such a 50 ms pause
        // becomes {"delay": 50}, while one stored with KEY_STATE_DOWN is written as type, state
        // and values.
        if (action.nKeyState == KEY_STATE_UP) {
            value["delay"] = action.delayMs();
            return value;
        }
        break;
    default:
        break;
    }
    // Anything else exactly as stored.
    value["type"] = action.nKeyType;
    value["state"] = StateValue(action.nKeyState);
    value["values"] = Json::array({action.VALUE1, action.VALUE2});
    return value;
}

Json MacroValue(const TBUTTONFUNCINFO& entry, ProfileJsonView view) {
    const TMACROKEYINFO& macro = entry.MacroKeyInfo;
    Json value = Json::object();
    if (view == ProfileJsonView::Stored) {
        value["set"] = ReadFixedTextUtf8(entry.MacroSetName);
        value["name"] = ReadFixedTextUtf8(entry.MacroName);
    } else {
        value["slot"] = macro.nMacroIndex + 1;
    }
    value["repeatWhileHeld"] = macro.nLoopRunWhenPressed != 0;
    value["loops"] = macro.nLoopCount;
    Json actions = Json::array();
    // MacroListCount is a signed value from the record; a negative one gives an empty list, and
    // one above MacroActionSlots stops at that limit.
    const int count = std::clamp<int32_t>(macro.MacroListCount, 0, MacroActionSlots);
    for (int a = 0; a < count; ++a) {
        actions.push_back(ActionValue(macro.MacroList[a]));
    }
    value["actions"] = std::move(actions);
    return value;
}

void AddCaption(Json& button, const char16_t* text, size_t capacity, ProfileJsonView view) {
    const std::u16string caption = ReadFixedText(text, capacity);
    if (view == ProfileJsonView::Stored && !caption.empty()) {
        button["caption"] = ToUtf8(caption);
    }
}

// The data of the function a button carries, beside its name.
void AddFunctionData(Json& button, const TBUTTONFUNCINFO& entry, const FunctionName& function,
                     ProfileJsonView view) {
    switch (entry.FunctionCode) {
    case FunctionCodeSingleKey:
        button["key"] = KeyValue(entry.SingleKeyInfo.nKeyValue1, entry.SingleKeyInfo.nKey1Extended);
        AddCaption(button, entry.SingleKeyInfo.SingleKeyText, 31, view);
        break;
    case FunctionCodeComboKey: {
        // The comparison is with the function's name, so changing "COMBO KEY" where the names are
        // defined without changing it here would drop the modifiers and keys from the document.
        if (function.name != "COMBO KEY") {
            break; // a predefined combination: the name says it all
        }
        const TCOMBOKEYINFO& combo = entry.ComboKeyInfo;
        button["modifiers"] = ModifierNames(combo.nModifier);
        // Json::array keeps this a list even for a single key, so one and two keys have the same
        // shape; a second value of 0 means there is no second key.
        Json keys = Json::array({KeyValue(combo.nKeyValue1, combo.nKey1Extended)});
        if (combo.nKeyValue2 != 0) {
            keys.push_back(KeyValue(combo.nKeyValue2, combo.nKey2Extended));
        }
        button["keys"] = std::move(keys);
        AddCaption(button, combo.ComboKeyText, 31, view);
        break;
    }
    case FunctionCodeConsumerKey:
        // The usage is added only for a function with a negative row, with nKeyValue2 as the high
        // byte and nKeyValue1 as the low one: 0x01 and 0x83 give 0x183, written as 387.
        if (function.row < 0) {
            button["usage"] =
                entry.ConsumerKeyInfo.nKeyValue2 << 8 | entry.ConsumerKeyInfo.nKeyValue1;
        }
        break;
    case FunctionCodeMacro:
        button["macro"] = MacroValue(entry, view);
        break;
    case FunctionCodeFireKey:
        button["fire"] = {{"clicks", entry.FireKeyInfo.nLoopCount},
                          {"delay", entry.FireKeyInfo.DelyValue}};
        break;
    case FunctionCodeHostNotify:
        // The three mask bytes form one number, lowest byte first: 0x01, 0x02, 0x00 give 0x000201,
        // written as 513.
        button["notifyMask"] =
            entry.NotifyMask[2] << 16 | entry.NotifyMask[1] << 8 | entry.NotifyMask[0];
        break;
    // These two carry their code whatever row the function has.
    case FunctionCodeValue11:
    case FunctionCodeValue12:
        button["code"] = entry.FunctionCode;
        button["value"] = entry.FunctionValue;
        break;
    default:
        // Other codes add no data when the function has a row; with a negative one, the number
        // keeps the entry identifiable.
        if (function.row < 0) {
            button["code"] = entry.FunctionCode;
        }
        break;
    }
}

Json ButtonsValue(const TMOUSECONFIGINFO& config, ProfileJsonView view) {
    // The stored view lists every entry: Apply sends more entries than a profile may count.
    const int listed = view == ProfileJsonView::Stored
                           ? ProfileButtonSlots
                           : std::clamp(config.ButtonCount, 0, ProfileButtonSlots);
    Json buttons = Json::array();
    for (int index = 0; index < listed; ++index) {
        const TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[index];
        const FunctionName function = NameOfFunction(entry, index);
        Json button = Json::object();
        button["button"] = index + 1;
        button["function"] = function.name;
        AddFunctionData(button, entry, function, view);
        buttons.push_back(std::move(button));
    }
    return buttons;
}

Json DpiValue(const TMOUSECONFIGINFO& config, ProfileJsonView view) {
    Json levels = Json::array();
    // All CpiLevelsUsed levels are listed whatever CPILevel says, so levelsInUse and the length of
    // the list can differ.
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        const TCPISTATE& state = config.CPIState[level];
        Json value = {{"x", state.X}, {"y", state.Y}, {"enabled", SwitchValue(state.Enabled)}};
        if (view == ProfileJsonView::Stored) {
            value["linkXY"] = config.UseDiffentXY[level] != 0;
        }
        levels.push_back(std::move(value));
    }
    // CurrentCPIIndex counts from 0 and the document from 1, so index 2 is written as 3.
    return {{"current", config.CurrentCPIIndex + 1},
            {"levelsInUse", config.CPILevel},
            {"levels", std::move(levels)}};
}

std::string ColourText(const TLEDCONFIG& led) {
    // Room for the # sign, six hex digits and the terminating zero: 255, 128, 0 gives #ff8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", led.R, led.G, led.B);
    return text;
}

Json LightingValue(const TLEDCONFIG& led) {
    Json value = {{"color", ColourText(led)},
                  {"brightness", NamedOrNumber(BrightnessNames, led.BRIGHT_LEVEL)},
                  {"breathingSpeed", NamedOrNumber(BreathingSpeedNames, led.BREATH_SPEED)},
                  {"mode", NamedOrNumber(LightModeNames, led.LIGHT_MODE)},
                  {"breathing", SwitchValue(led.LIGHT_ID_1_ONOFF)},
                  {"scrollWheelLight", SwitchValue(led.LIGHT_ID_2_ONOFF)},
                  {"effects", SwitchValue(led.LIGHT_ID_3_ONOFF)}};
    // Zero is left out, so the member's absence means the stored value was 0.
    if (led.BREATH_SECOND != 0) {
        value["breathSecond"] = led.BREATH_SECOND;
    }
    return value;
}

Json PointerValue(const TMOUSECONFIGINFO& config) {
    return {{"speed", config.PointerSpeed},
            {"acceleration", config.PointerAcceleration},
            {"wheelLines", config.VWheelSpeed},
            {"doubleClickTime", config.DoubleClickSpeed}};
}

} // namespace

std::string ProfileToJson(const TMouseProfileInfo& profile, ProfileJsonView view) {
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    Json document = Json::object();
    document["format"] = ProfileJsonFormat;
    document["version"] = ProfileJsonVersion;
    // Written as stored, while ButtonsValue limits its own list, so this number need not match the
    // length of buttons.
    document["buttonsInUse"] = config.ButtonCount;
    document["buttons"] = ButtonsValue(config, view);
    document["dpi"] = DpiValue(config, view);
    document["reportRate"] = config.ReportRate;
    document["lighting"] = LightingValue(config.LEDConfig);
    if (view == ProfileJsonView::Stored) {
        document["pointer"] = PointerValue(config);
        document["sensorLift"] = config.Sensorlift.SensorLift;
    }
    // Names from records may hold anything; invalid UTF-8 is written replaced, never thrown.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace zrv
