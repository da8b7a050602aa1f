// The words of an on-screen notice about a change made on the mouse itself, in the current
// language: "Profile 2 - DPI 1600", "Report rate 500 Hz", "Light mode: MODE OFF",
// "Microphone muted". Plain functions, no window.
#pragma once

#include "common/ProfileRecords.h"

#include <QString>

#include <cstdint>

namespace zrv {

// The profile (0..4) and the DPI of its level `level` (0..4; out of range: the profile's
// current level).
QString ProfileDpiText(int profileIndex, const TMouseProfileInfo& profile, int level);
// `code` as the mouse reports it (1, 2, 4, 8 for 1000..125 Hz).
QString ReportRateText(uint8_t code);
QString LightModeText(uint8_t mode);
QString MicrophoneText(bool muted);

} // namespace zrv
