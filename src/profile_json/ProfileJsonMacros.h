// Puts the macros a profile document carries into the macro database and links the buttons
// to them the way the window does: the entry names the set and the macro, holds a copy of
// the macro record and its index in the set.
#pragma once

#include "profile_json/ProfileJson.h"

#include <string>
#include <vector>

namespace zrv {

class TuiMacroSetClass;

struct MacroLinkResult {
    std::vector<std::string> errors;  // as ProfileFromJson's; nothing was changed then
    std::vector<std::string> changes; // "created macro 'X' in set 'S'", "replaced ..."
};

// For each macro of `read`: the set is created when missing, the macro created when missing
// and given the document's actions and loop settings when it differs; then the button's
// entry of `read.profile` is linked to it. Checks first that every set and macro fits (21
// sets, 30 macros a set), so either all macros are stored in `macros` (in memory; the caller
// saves) or none.
MacroLinkResult LinkImportedMacros(TuiMacroSetClass& macros, ProfileJsonReadResult& read);

// Each macro entry of `profile` takes the current record of the macro its set and name
// name, when the database has it (so a document shows the macro as it is now).
void RefreshMacroCopies(TMOUSECONFIGINFO& config, const TuiMacroSetClass& macros);

} // namespace zrv
