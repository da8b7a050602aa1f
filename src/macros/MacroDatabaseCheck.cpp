#include "macros/MacroDatabaseCheck.h"

#include "common/TextFields.h"

#include <algorithm>

namespace zrv {

namespace {

bool IsActionTypeOfAnEditor(uint16_t type) {
    return type == MACRO_ACTION_MOUSE || type == MACRO_ACTION_KEY || type == MACRO_ACTION_MEDIA ||
           type == MACRO_ACTION_DELAY;
}

std::optional<std::string> ForeignActionReason(const TMACROKEY& action, const std::string& where) {
    if (!IsActionTypeOfAnEditor(action.nKeyType)) {
        return where + " has the unknown type " + std::to_string(action.nKeyType);
    }
    if (action.nKeyState != KEY_STATE_UP && action.nKeyState != KEY_STATE_DOWN) {
        return where + " has the key state " + std::to_string(action.nKeyState);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ForeignMacroReason(const TMACROKEYINFO& macro,
                                              const std::string& where) {
    if (!IsWellFormedText(ReadFixedText(macro.szMacroName))) {
        return where + " has a name that is not text";
    }
    if (macro.MacroListCount < 0 || macro.MacroListCount > MacroActionSlots) {
        return where + " counts " + std::to_string(macro.MacroListCount) +
               " actions; a macro holds " + std::to_string(MacroActionSlots) + " at most";
    }
    // The pairing check writes 0 or 1, and never counts more errors than there are actions.
    if (macro.HaveErrors < 0 || macro.HaveErrors > 1 || macro.ErrorCount < 0 ||
        macro.ErrorCount > MacroActionSlots) {
        return where + " has the pairing marks " + std::to_string(macro.HaveErrors) + "/" +
               std::to_string(macro.ErrorCount);
    }
    for (int32_t i = 0; i < macro.MacroListCount; ++i) {
        if (auto reason = ForeignActionReason(macro.MacroList[i],
                                              "action " + std::to_string(i + 1) + " of " + where)) {
            return reason;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ForeignMacroDatabaseReason(const TuiMacroSetDb& image) {
    // Counts beyond the slots are cut by the loader; what lies in the slots must be right.
    const int sets = std::min<int>(image.MacroSetArrayCount, MacroSetSlots);
    for (int s = 0; s < sets; ++s) {
        const TuiMacroListOfMacroSet& set = image.MacroSetArrays[s];
        const std::string setName = "set " + std::to_string(s + 1);
        if (!IsWellFormedText(ReadFixedText(set.MacroSetName))) {
            return setName + " has a name that is not text";
        }
        const int macros = std::min<int>(set.MacroArrayCount, MacroSetMacroSlots);
        for (int m = 0; m < macros; ++m) {
            if (auto reason = ForeignMacroReason(
                    set.MacroArrays[m], "macro " + std::to_string(m + 1) + " of " + setName)) {
                return reason;
            }
        }
    }
    return std::nullopt;
}

} // namespace zrv
