/*
 * Does the arithmetic and the index checks behind the DPI, polling and double-click controls,
 * changing nothing but the record passed in and keeping no state between calls.
 */
#include "config_app/pages/dpi_pointer/DpiPointerRules.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zrv {

int DpiRowOfBindingName(std::string_view name) {
    if (name.size() != 4 || std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(name[1])) != 'P' ||
        std::toupper(static_cast<unsigned char>(name[2])) != 'I')
        return -1;
    // "CPI1" gives 0 and "CPI5" gives 4; "CPI0" and "CPI6" give -1 and 5, and the range check
    // turns both into -1.
    const int row = name[3] - '1';
    return row >= 0 && row < DpiRowCount ? row : -1;
}

void SetDpiValue(TMOUSECONFIGINFO& config, int row, DpiAxis axis, int value) {
    if (row < 0 || row >= DpiRowCount)
        return;
    // Cutting comes before the narrowing cast, so -10 becomes 50 instead of wrapping. Nothing is
    // rounded to DpiStep: 123 stays 123.
    const auto v = static_cast<uint16_t>(std::clamp(value, DpiMinimum, DpiMaximum));
    TCPISTATE& state = config.CPIState[row];
    if (config.UseDiffentXY[row] == 1) {
        state.X = v;
        state.Y = v;
    } else if (axis == DpiAxis::X) {
        state.X = v;
    } else {
        state.Y = v;
    }
}

int DpiLevelsInUse(const TMOUSECONFIGINFO& config) {
    return std::clamp<int>(config.CPILevel, 0, DpiRowCount);
}

int FirstEnabledDpiLevel(const TMOUSECONFIGINFO& config) {
    for (int i = 0; i < DpiLevelsInUse(config); ++i) {
        if (config.CPIState[i].Enabled == 1)
            return i;
    }
    return 0;
}

bool SetDpiLevelEnabled(TMOUSECONFIGINFO& config, int level, bool enabled) {
    if (level < 0 || level >= DpiRowCount)
        return false;
    bool done = true;
    if (enabled) {
        config.CPIState[level].Enabled = 1;
    } else {
        bool another = false;
        // An enabled level past CPILevel does not count, so it cannot justify turning off the last
        // one in use.
        for (int i = 0; i < DpiLevelsInUse(config); ++i)
            another = another || (i != level && config.CPIState[i].Enabled == 1);
        if (another)
            config.CPIState[level].Enabled = 0;
        done = another;
    }
    // With levels 1 and 3 enabled and 3 current, enabling 2 makes 1 current.
    config.CurrentCPIIndex = FirstEnabledDpiLevel(config);
    return done;
}

DpiButtonLook DpiLevelLook(const TMOUSECONFIGINFO& config, int level) {
    if (level < 0 || level >= DpiRowCount || config.CPIState[level].Enabled != 1)
        return DpiButtonLook::Disabled;
    return level == config.CurrentCPIIndex ? DpiButtonLook::Current : DpiButtonLook::Enabled;
}

namespace {
constexpr std::array<int, 4> PollingRates{125, 250, 500, 1000};
}

int ReportRateOfPollingRadio(int radio) {
    return radio >= 0 && radio < 4 ? PollingRates[static_cast<size_t>(radio)] : -1;
}

int PollingRadioOfReportRate(int rate) {
    const auto it = std::find(PollingRates.begin(), PollingRates.end(), rate);
    return it == PollingRates.end() ? -1 : static_cast<int>(it - PollingRates.begin());
}

int DoubleClickTimeOfBar(int barValue) {
    // The two limits add up to 1100, so bar 200 gives 900 ms and bar 300 gives 800 ms.
    return DoubleClickMaximum + DoubleClickMinimum -
           std::clamp(barValue, DoubleClickMinimum, DoubleClickMaximum);
}

int DoubleClickBarOfTime(int milliseconds) {
    // Mirroring twice returns the start value, so one formula serves both ways. A time of 1000 ms
    // is cut to 900 and lands on bar 200.
    return DoubleClickTimeOfBar(milliseconds);
}

} // namespace zrv
