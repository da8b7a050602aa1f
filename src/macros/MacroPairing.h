// The down/up pairing walk over an action list, shared by the pairing check and the repair.
#pragma once

#include "common/MacroRecords.h"

#include <bitset>
#include <cstdint>
#include <vector>

namespace zrv {

struct MacroPairingState {
    // One pressed flag per action key code. Keys, mouse buttons and media keys share the
    // table, so equal codes of different types pair with each other.
    std::bitset<65536> pressed;
    // Key codes of keyboard actions in order of first appearance; only these count as
    // "never released" (a mouse or media press left down is not counted).
    std::vector<uint16_t> keyOrder;
    // A second press without a release, or a release without a press.
    int32_t misorderedCount = 0;
};

// True for the action types that take part in pairing (mouse, key, media).
bool IsPairedAction(const TMACROKEY& action);

MacroPairingState WalkMacroPairs(const std::vector<TMACROKEY>& actions);

// The error count of the pairing check: misordered events plus keys never released.
int32_t CountMacroPairingErrors(const std::vector<TMACROKEY>& actions);

} // namespace zrv
