/*
 * Turns stored key, fire and macro name values into what the dialogs show or keep, as plain
 * functions without state.
 */
#include "config_app/dialogs/DialogValueRules.h"

#include "input/KeyNames.h"

#include <algorithm>

namespace zrv {

std::string SingleKeyOpeningText(const TSINGLEKEYINFO& info) {
    return GetKeyDescription(info.nKeyValue1, info.nKey1Extended);
}

std::string ComboOpeningText(const TCOMBOKEYINFO& info) {
    std::string text;
    const std::string key1 = GetKeyDescription(info.nKeyValue1, info.nKey1Extended);
    // Without a name for key 1 the modifiers are dropped too, so a lone key 2 named C gives "+C".
    if (!key1.empty()) {
        text = GetModifierText(info.nModifier) + key1;
    }
    const std::string key2 = GetKeyDescription(info.nKeyValue2, info.nKey2Extended);
    if (!key2.empty()) {
        text += "+" + key2;
    }
    return text;
}

TFireValues FireOpeningValues(const TFIREKEYINFO& info) {
    // A zero count marks a record without fire values, so its delay is ignored too; a count of 300
    // would become 255.
    if (info.nLoopCount == 0) {
        return FireDefaults;
    }
    return {std::clamp<int>(info.nLoopCount, FireMinimum, FireMaximum),
            std::clamp<int>(info.DelyValue, FireMinimum, FireMaximum)};
}

std::u16string CutMacroName(std::u16string_view name, size_t maxLength) {
    if (name.size() <= maxLength) {
        return std::u16string(name);
    }
    size_t length = maxLength;
    // A high surrogate as the last unit would leave half a character.
    if (length > 0 && name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF) {
        // With a limit of 50 and a high surrogate at index 49, 49 units are kept.
        --length;
    }
    return std::u16string(name.substr(0, length));
}

} // namespace zrv
