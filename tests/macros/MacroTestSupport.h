// Small builders for actions and macro records used by the macro tests.
#pragma once

#include "common/MacroRecords.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace zrv {
// Byte equality, so that gtest can compare action lists.
inline bool operator==(const TMACROKEY& a, const TMACROKEY& b) {
    return std::memcmp(&a, &b, sizeof(TMACROKEY)) == 0;
}
} // namespace zrv

namespace zrv::test {

inline TMACROKEY Action(uint16_t type, uint16_t state, uint8_t value1, uint8_t value2) {
    TMACROKEY action{};
    action.nKeyType = type;
    action.nKeyState = state;
    action.VALUE1 = value1;
    action.VALUE2 = value2;
    return action;
}

inline TMACROKEY KeyDown(uint8_t vk, uint8_t extended = 0) {
    return Action(MACRO_ACTION_KEY, KEY_STATE_DOWN, vk, extended);
}
inline TMACROKEY KeyUp(uint8_t vk, uint8_t extended = 0) {
    return Action(MACRO_ACTION_KEY, KEY_STATE_UP, vk, extended);
}
inline TMACROKEY MouseDown(uint8_t button) {
    return Action(MACRO_ACTION_MOUSE, KEY_STATE_DOWN, button, 0);
}
inline TMACROKEY MouseUp(uint8_t button) {
    return Action(MACRO_ACTION_MOUSE, KEY_STATE_UP, button, 0);
}
inline TMACROKEY MediaDown(uint16_t code) {
    return Action(MACRO_ACTION_MEDIA, KEY_STATE_DOWN, code & 0xFF, code >> 8);
}
inline TMACROKEY Delay(uint16_t ms) {
    return Action(MACRO_ACTION_DELAY, KEY_STATE_UP, ms & 0xFF, ms >> 8);
}

inline TMACROKEYINFO MacroWith(const std::vector<TMACROKEY>& actions) {
    TMACROKEYINFO macro;
    std::memset(&macro, 0, sizeof(macro));
    for (size_t i = 0; i < actions.size(); ++i) {
        macro.MacroList[i] = actions[i];
    }
    macro.MacroListCount = static_cast<int32_t>(actions.size());
    return macro;
}

// The actions stored in a record, up to its count.
inline std::vector<TMACROKEY> ActionsOf(const TMACROKEYINFO& macro) {
    return std::vector<TMACROKEY>(macro.MacroList, macro.MacroList + macro.MacroListCount);
}

// Distinct keys for sequences where only identity matters.
inline std::vector<TMACROKEY> Keys(std::initializer_list<uint8_t> vks) {
    std::vector<TMACROKEY> actions;
    for (uint8_t vk : vks) {
        actions.push_back(KeyDown(vk));
    }
    return actions;
}

} // namespace zrv::test
