// The value rules of the small dialogs, kept apart from the windows so they can be checked
// without one.
#pragma once

#include "common/ProfileRecords.h"

#include <string>
#include <string_view>

namespace zrv {

// The single key dialog's opening text: the name of the record's key.
std::string SingleKeyOpeningText(const TSINGLEKEYINFO& info);

// The combination dialog's opening text: modifiers and key 1 when key 1 has a name, then
// "+" and key 2 when key 2 has one ("Alt+Ctrl+C"; the key table's modifier spelling).
std::string ComboOpeningText(const TCOMBOKEYINFO& info);

struct TFireValues {
    int fire;
    int delay;
};
constexpr int FireMinimum = 1;
constexpr int FireMaximum = 255;
constexpr TFireValues FireDefaults{2, 60};

// What the fire dialog's boxes show: the record's values kept within 1..255, or the defaults
// when the record has no loop count.
TFireValues FireOpeningValues(const TFIREKEYINFO& info);

// A macro name cut to its first `maxLength` UTF-16 units, never in the middle of a
// surrogate pair.
std::u16string CutMacroName(std::u16string_view name, size_t maxLength);

} // namespace zrv
