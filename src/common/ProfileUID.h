// The creation time stamp that identifies a profile.
#pragma once

#include "common/ProfileRecords.h"

namespace zrv {

// The current local date and time as a date-time Double: days since 1899-12-30, the
// fraction being the time of day.
void NowAsProfileUID(TProfileUIDData& out);

// The same conversion for a given moment, seconds since 1970-01-01 in local time.
double LocalSecondsToDateTime(double localSecondsSinceEpoch);

} // namespace zrv
