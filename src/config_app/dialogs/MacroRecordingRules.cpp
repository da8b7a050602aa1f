#include "config_app/dialogs/MacroRecordingRules.h"

#include <algorithm>

namespace zrv {

namespace {

TMACROKEY MakeAction(uint16_t type, uint16_t state, uint8_t value1, uint8_t value2) {
    TMACROKEY action{};
    action.nKeyType = type;
    action.nKeyState = state;
    action.VALUE1 = value1;
    action.VALUE2 = value2;
    return action;
}

TMACROKEY DelayAction(uint32_t ms) {
    const auto delay = static_cast<uint16_t>(std::clamp<uint32_t>(ms, DelayMinimum, DelayMaximum));
    return MakeAction(MACRO_ACTION_DELAY, 0, static_cast<uint8_t>(delay & 0xFF),
                      static_cast<uint8_t>(delay >> 8));
}

} // namespace

TLiveStep LiveStepFor(int itemCount, uint32_t totalTime, const TRecordingOptions& options) {
    TLiveStep step;
    if (itemCount >= MacroActionLimit) {
        step.full = true;
        return step;
    }
    if ((totalTime > 0 || options.customDelay) && totalTime < LiveDelayLimit && itemCount > 0 &&
        options.autoDelay) {
        step.delayRow =
            options.customDelay ? static_cast<uint32_t>(options.customDelayValue) : totalTime;
    }
    return step;
}

TMACROKEYINFO StoreRecording(const TMACROKEYINFO& current, const TMacroKeyList& entries,
                             const TRecordingOptions& options) {
    TMACROKEYINFO record = current;
    record.nLoopCount =
        options.loop && options.loopValue > 0 ? static_cast<uint16_t>(options.loopValue) : 0;
    int stored = 0;
    std::optional<TMACROKEYHOOK> lastKey;
    for (const TMACROKEYHOOK& entry : entries) {
        if (stored >= MacroActionLimit) {
            break;
        }
        if (entry.nKeyType == MacroHookEntryDelay) {
            if (!options.autoDelay) {
                continue;
            }
            const uint32_t ms = options.customDelay
                                    ? static_cast<uint32_t>(options.customDelayValue)
                                    : entry.nKeyValue;
            record.MacroList[stored++] = DelayAction(ms);
            continue;
        }
        if (lastKey && lastKey->nKeyValue == entry.nKeyValue &&
            lastKey->nKeyValueExtended == entry.nKeyValueExtended &&
            lastKey->nKeyState == entry.nKeyState) {
            continue;
        }
        lastKey = entry;
        record.MacroList[stored++] =
            MakeAction(MACRO_ACTION_KEY, entry.nKeyState, static_cast<uint8_t>(entry.nKeyValue),
                       static_cast<uint8_t>(entry.nKeyValueExtended));
    }
    std::fill(std::begin(record.MacroList) + stored, std::end(record.MacroList), TMACROKEY{});
    record.MacroListCount = stored;
    record.nAutoAddDelay = options.autoDelay ? 1 : 0;
    return record;
}

uint8_t MouseButtonOfMenuItem(int item) {
    switch (item) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return 0;
    }
}

std::vector<TMACROKEY> MouseClickActions(uint8_t button, bool autoDelay) {
    std::vector<TMACROKEY> actions{MakeAction(MACRO_ACTION_MOUSE, KEY_STATE_DOWN, button, 0)};
    if (autoDelay) {
        actions.push_back(DelayAction(10));
    }
    actions.push_back(MakeAction(MACRO_ACTION_MOUSE, KEY_STATE_UP, button, 0));
    return actions;
}

bool ActionsFit(int count, size_t adding) {
    return count >= 0 && static_cast<size_t>(count) + adding <= MacroActionLimit;
}

} // namespace zrv
