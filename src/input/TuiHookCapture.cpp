// The rules of TuiHook's three capture modes, applied to one event record at a time.
#include "input/TuiHook.h"

#include "input/KeyNames.h"

#include <algorithm>

namespace zrv {

namespace {

constexpr uint32_t VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
                   VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_LWIN = 0x5B, VK_RWIN = 0x5C;

bool Released(const TKBDLLHOOKSTRUCT& event) {
    return (event.flags & UIHOOK_FLAG_RELEASED) != 0;
}

uint16_t ExtendedBit(const TKBDLLHOOKSTRUCT& event) {
    return (event.flags & UIHOOK_FLAG_EXTENDED) != 0 ? 1 : 0;
}

bool IsModifierKey(uint32_t vkCode) {
    switch (vkCode) {
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TuiHook::SingleKeyCallback(const TKBDLLHOOKSTRUCT& event) {
    const int32_t state = Released(event) ? 0 : 1;
    const int32_t extended = ExtendedBit(event);
    const std::string name = GetKeyDescription(static_cast<int32_t>(event.vkCode), extended);
    bool blocked = false;
    if (OnRecordKeyboardSingleKey) {
        OnRecordKeyboardSingleKey(static_cast<int32_t>(event.vkCode), event.scanCode, state,
                                  extended, name, blocked);
    }
    return blocked;
}

bool TuiHook::ComboKeyCallback(const TKBDLLHOOKSTRUCT& event) {
    if (!OnRecordKeyboardComboKey || Released(event) || IsModifierKey(event.vkCode)) {
        return false; // releases and the modifiers themselves pass through
    }
    FComboKeyString.clear();
    if (FComboKeyInfo.nKeyValue1 != 0 && FComboKeyInfo.nKeyValue2 != 0) {
        // A finished combination starts over.
        FComboKeyInfo.nKeyValue1 = FComboKeyInfo.nKeyValue2 = 0;
    }
    const std::string modifiers = ReadComboModifiers();
    PlaceComboKey(static_cast<uint16_t>(event.vkCode), ExtendedBit(event), event.time);

    std::string keys =
        GetKeyDescription(FComboKeyInfo.nKeyValue1, FComboKeyInfo.nKeyValue1Extended);
    if (FComboKeyInfo.nKeyValue2 != 0) {
        keys += "+" + GetKeyDescription(FComboKeyInfo.nKeyValue2, FComboKeyInfo.nKeyValue2Extended);
    }
    if (!keys.empty()) {
        FComboKeyString = modifiers + keys;
        OnRecordKeyboardComboKey(FComboKeyInfo.nKeyValue1, FComboKeyInfo.nKeyValue1Extended,
                                 FComboKeyInfo.nKeyValue2, FComboKeyInfo.nKeyValue2Extended,
                                 FComboKeyInfo.nModifier, FComboKeyString);
    }
    return true;
}

// The modifiers as the keyboard holds them now: their bits into the combination, their text
// in this order.
std::string TuiHook::ReadComboModifiers() {
    struct Modifier {
        uint32_t left, right;
        uint16_t bit;
        const char* text;
    };
    static constexpr Modifier Order[] = {
        {VK_LCONTROL, VK_RCONTROL, ComboModifierCtrl, "Ctrl+"},
        {VK_LMENU, VK_RMENU, ComboModifierAlt, "Alt+"},
        {VK_LWIN, VK_RWIN, ComboModifierWin, "Win+"},
        {VK_LSHIFT, VK_RSHIFT, ComboModifierShift, "Shift+"},
    };
    FComboKeyInfo.nModifier = 0;
    std::string text;
    for (const auto& modifier : Order) {
        if (ModifierDown(modifier.left, modifier.right, modifier.bit)) {
            FComboKeyInfo.nModifier |= modifier.bit;
            text += modifier.text;
        }
    }
    return text;
}

// A key more than 100 ms after the previous one starts a new combination; within 100 ms it
// becomes key 2, or replaces key 1 when it is the same key.
void TuiHook::PlaceComboKey(uint16_t vkCode, uint16_t extended, uint32_t time) {
    const bool joins =
        haveLastCombo_ && ElapsedMs(time, FLastTimeKeyboardCombo) <= ComboSecondKeyWindow;
    if (!joins || FComboKeyInfo.nKeyValue1 == 0) {
        FComboKeyInfo.nKeyValue1 = vkCode;
        FComboKeyInfo.nKeyValue1Extended = extended;
        FComboKeyInfo.nKeyValue2 = 0;
    } else if (FComboKeyInfo.nKeyValue2 == 0) {
        if (vkCode == FComboKeyInfo.nKeyValue1) {
            FComboKeyInfo.nKeyValue1Extended = extended;
        } else {
            FComboKeyInfo.nKeyValue2 = vkCode;
            FComboKeyInfo.nKeyValue2Extended = extended;
        }
    }
    FLastTimeKeyboardCombo = time;
    haveLastCombo_ = true;
}

bool TuiHook::MacroKeyCallback(const TKBDLLHOOKSTRUCT& event) {
    if (!OnRecordKeyboardMacroKeyEx) {
        return false;
    }
    const bool down = !Released(event);
    const uint16_t extended = ExtendedBit(event);
    const uint32_t vkCode = event.vkCode & 0xFF;
    const bool first = FLastMacroKey.vkCode == 0;
    // Auto-repeat of the previous key is not distinct: a held key's time counts from its
    // first press.
    const bool distinct = !first && !IsMacroRepeat(event);
    uint32_t total = first ? 0 : ElapsedMs(event.time, FLastMacroKey.time);
    const bool addsDelay = distinct && total > 0;
    const bool addsKey = (distinct && !down) || FAllKeyState[vkCode] == 0;
    // A full list takes no more keys and lets them through; an event whose entries would
    // not fit whole is not taken either.
    if (FMacroKeyList.size() + (addsDelay ? 1 : 0) + (addsKey ? 1 : 0) > MacroRecordingLimit ||
        FMacroKeyList.size() >= MacroRecordingLimit) {
        return false;
    }
    if (first || distinct) {
        FLastMacroKey = event;
    }
    if (addsDelay) {
        total = std::min(total, MacroRecordingMaxDelay);
        AppendMacroEntry(MacroHookEntryDelay, 0, static_cast<uint16_t>(total), 0);
    }
    FTotalMacroTime = total;
    if (addsKey) {
        FAllKeyState[vkCode] = down ? 1 : 0;
        AppendMacroEntry(MacroHookEntryKey, down ? 1 : 0, static_cast<uint16_t>(event.vkCode),
                         extended);
        OnRecordKeyboardMacroKeyEx(MacroHookEntryKey, static_cast<int32_t>(event.vkCode),
                                   down ? 1 : 0, extended, static_cast<double>(event.time),
                                   FTotalMacroTime, GetKeyDescription(event.vkCode, extended),
                                   down ? "Down" : "Up", FMacroKeyList);
    }
    return true; // auto-repeats included
}

bool TuiHook::IsMacroRepeat(const TKBDLLHOOKSTRUCT& event) const {
    const uint32_t sameBits = UIHOOK_FLAG_EXTENDED | UIHOOK_FLAG_RELEASED;
    return event.vkCode == FLastMacroKey.vkCode &&
           (event.flags & sameBits) == (FLastMacroKey.flags & sameBits) && !Released(event);
}

void TuiHook::AppendMacroEntry(uint16_t type, uint16_t state, uint16_t value, uint16_t extended) {
    TMACROKEYHOOK entry;
    entry.nKeyType = type;
    entry.nKeyState = state;
    entry.nKeyValue = value;
    entry.nKeyValueExtended = extended;
    FMacroKeyList.push_back(entry);
}

} // namespace zrv
