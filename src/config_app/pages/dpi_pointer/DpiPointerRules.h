// The rules of the DPI page and of the pointer and polling controls that need no widget:
// plain functions on the profile's configuration record.
#pragma once

#include "common/ProfileRecords.h"

#include <string_view>

namespace zrv {

constexpr int DpiRowCount = 5;
constexpr int DpiMinimum = 50;
constexpr int DpiMaximum = 16400;
constexpr int DpiStep = 50;
constexpr int DoubleClickMinimum = 200;
constexpr int DoubleClickMaximum = 900;

enum class DpiAxis { X = 0, Y = 1 };

// The row (0..4) of a track bar's binding name "CPI1".."CPI5", any case; -1 for another.
int DpiRowOfBindingName(std::string_view name);

// A DPI bar of `row` moved to `value` (cut to 50..16400): with LINK XY both axes take it.
void SetDpiValue(TMOUSECONFIGINFO& config, int row, DpiAxis axis, int value);

// The level's button was pressed (disable) or released (enable). Disabling the last enabled
// level among the levels in use is refused (false): the level stays enabled. Either way the
// current level becomes the first enabled level.
bool SetDpiLevelEnabled(TMOUSECONFIGINFO& config, int level, bool enabled);
// The first enabled level among the first CPILevel levels (0 when none is).
int FirstEnabledDpiLevel(const TMOUSECONFIGINFO& config);
// How many levels the page shows as in use: CPILevel, at most five.
int DpiLevelsInUse(const TMOUSECONFIGINFO& config);

enum class DpiButtonLook { Disabled, Enabled, Current };
DpiButtonLook DpiLevelLook(const TMOUSECONFIGINFO& config, int level);

// Polling radios 0..3 are 125, 250, 500 and 1000 Hz; -1 for a rate without a radio.
int ReportRateOfPollingRadio(int radio);
int PollingRadioOfReportRate(int rate);

// The double-click bar runs reversed: its right end is the shortest time.
int DoubleClickTimeOfBar(int barValue);
int DoubleClickBarOfTime(int milliseconds);

} // namespace zrv
