#include "macros/MacroPairing.h"

#include <algorithm>

namespace zrv {

bool IsPairedAction(const TMACROKEY& action) {
    return action.nKeyType == MACRO_ACTION_KEY || action.nKeyType == MACRO_ACTION_MEDIA ||
           action.nKeyType == MACRO_ACTION_MOUSE;
}

MacroPairingState WalkMacroPairs(const std::vector<TMACROKEY>& actions) {
    MacroPairingState state;
    for (const TMACROKEY& action : actions) {
        if (!IsPairedAction(action)) {
            continue;
        }
        const uint16_t code = action.actionKeyCode();
        if (action.nKeyState == KEY_STATE_DOWN) {
            if (state.pressed.test(code)) {
                ++state.misorderedCount;
            } else {
                state.pressed.set(code);
            }
        } else if (!state.pressed.test(code)) {
            ++state.misorderedCount;
        } else {
            state.pressed.reset(code);
        }
        if (action.nKeyType == MACRO_ACTION_KEY &&
            std::find(state.keyOrder.begin(), state.keyOrder.end(), code) == state.keyOrder.end()) {
            state.keyOrder.push_back(code);
        }
    }
    return state;
}

int32_t CountMacroPairingErrors(const std::vector<TMACROKEY>& actions) {
    const MacroPairingState state = WalkMacroPairs(actions);
    int32_t errors = state.misorderedCount;
    for (const uint16_t code : state.keyOrder) {
        if (state.pressed.test(code)) {
            ++errors;
        }
    }
    return errors;
}

} // namespace zrv
