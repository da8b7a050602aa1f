// The window-wide state that lives beside the main window (one instance per program): the
// changed flags read by the close prompt and by Apply, and the copies of the active
// profile's lighting and pointer settings that the pages work from.
#pragma once

#include "common/ProfileRecords.h"
#include "platform/PointerSettingsBlock.h"

#include <cstdint>

namespace zrv {

// 1 after an edit the user has not applied or saved yet; read by AskSaveChanges.
inline uint8_t SettingsChanged = 0;
// 1 after a polling-rate change; Apply then runs the progress bar at the slower pace.
inline uint8_t ReportRateChanged = 0;
// The active profile's lighting, from which the lighting page builds device commands.
inline TLEDCONFIG LedShadow{};
// Pointer speed, wheel lines and acceleration level, handed to the pointer worker by Apply.
inline TPointerSettingsBlock PointerSettingsBlock{};

// Copies the lighting and pointer settings of `profile` into LedShadow and
// PointerSettingsBlock.
void RefreshShadowsFromProfile(const TMouseProfileInfo& profile);

} // namespace zrv
