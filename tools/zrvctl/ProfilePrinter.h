// A profile record as text for people: header, the used buttons with their functions and
// data, DPI levels, report rate, lighting and pointer settings.
#pragma once

#include "common/ProfileRecords.h"

#include <ostream>
#include <string>

namespace zrvctl {

void PrintProfile(const zrv::TMouseProfileInfo& profile, std::ostream& out);

// "Ctrl+Shift+A+B": the modifier text, key 1, and "+" key 2 when key 2 has a name.
std::string ComboKeyDescription(const zrv::TCOMBOKEYINFO& combo);

// A profile time stamp (days since 1899-12-30) as "YYYY-MM-DD hh:mm:ss", or the raw number
// when it is no plausible date.
std::string DateTimeText(double dateTime);

} // namespace zrvctl
