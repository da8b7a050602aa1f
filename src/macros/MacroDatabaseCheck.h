// Tells a macro database this program (or its Windows predecessor) wrote from bytes that
// cannot be one: a damaged file, or another file in its place. What the loader repairs on its
// own (more sets or macros than the slots hold) is accepted; names that are no text, action
// counts beyond the record, action types or key states that no editor writes and pairing marks
// out of range are not.
#pragma once

#include "common/MacroRecords.h"

#include <optional>
#include <string>

namespace zrv {

// Why the image cannot be a macro database of this program, or nothing when it can.
std::optional<std::string> ForeignMacroDatabaseReason(const TuiMacroSetDb& image);

// The same for one macro record (`where` names it in the reason, e.g. "macro 3 of set 1").
std::optional<std::string> ForeignMacroReason(const TMACROKEYINFO& macro, const std::string& where);

} // namespace zrv
