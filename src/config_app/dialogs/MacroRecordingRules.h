// The macro manager's rules that need no window: what a live row shows while recording, how
// a finished recording becomes the macro's actions, and the mouse click a menu item inserts.
#pragma once

#include "common/MacroRecords.h"
#include "input/HookRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zrv {

// The recording options of the window, as its toggles and number boxes stand.
struct TRecordingOptions {
    bool autoDelay = true;     // "RECORD DELAYS BETWEEN ACTION"
    bool customDelay = false;  // "INSERT DEFAULT DELAY"
    int customDelayValue = 10; // its box, 1..65535
    bool loop = false;         // "LOOPS TIMES(1-255)"
    int loopValue = 1;         // its box, 0..255
};

constexpr int CustomDelayDefault = 10;
constexpr int DelayMinimum = 1;
constexpr int DelayMaximum = 65535;
// A pause this long or longer is not shown as a live delay row.
constexpr uint32_t LiveDelayLimit = 10000;

// What one recorded key event adds to the live preview of a list holding `itemCount` rows.
struct TLiveStep {
    bool full = false;                // the list is at the limit: "REACHED MAX", nothing added
    std::optional<uint32_t> delayRow; // a delay row first, showing this many ms
};
TLiveStep LiveStepFor(int itemCount, uint32_t totalTime, const TRecordingOptions& options);

// The macro record after a recording: `current` with the recorded entries as its actions
// (at most 59; delays only with auto delay, a custom delay replacing each, 0 ms stored as
// 1; a key entry repeating the previous stored key exactly is dropped), the loop count and
// the auto-delay flag from the options.
TMACROKEYINFO StoreRecording(const TMACROKEYINFO& current, const TMacroKeyList& entries,
                             const TRecordingOptions& options);

// The mouse button code of the mouse-action menu's item 1..3 (left, right, middle); 0 for
// any other item.
uint8_t MouseButtonOfMenuItem(int item);
// A click of `button`: down, with auto delay a 10 ms delay, up.
std::vector<TMACROKEY> MouseClickActions(uint8_t button, bool autoDelay);
// Whether `adding` actions still fit into a macro of `count` actions.
bool ActionsFit(int count, size_t adding);

} // namespace zrv
