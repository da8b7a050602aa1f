/*
 * Ties function-menu IDs to device function codes and captions in one constant array, and finds
 * rows by menu ID. The lookup searches the same array that the span exposes, so a non-negative
 * result can be used directly as an index into that span. The array is fixed at compile time, so
 * calls from several threads need no locking.
 */
#include "common/FunctionTable.h"

#include "common/ProfileRecords.h"

#include <array>

namespace zrv {

namespace {

// The menu IDs are not in ascending order (11 follows 1008), because position is what counts. A
// row beyond FunctionTableRowCount does not compile, but one too few does: it leaves a zeroed last
// row with a null caption. Several rows share a code, so a code alone does not identify a row.
constexpr std::array<TFunctionTableRow, FunctionTableRowCount> Rows{{
    {1, FunctionCodeLeftClick, "CLICK"},
    {2, FunctionCodeRightClick, "RIGHT CLICK"},
    {3, FunctionCodeMiddleButton, "MIDDLE BUTTON"},
    {4, FunctionCodeForward, "FORWARD"},
    {5, FunctionCodeBackward, "BACKWARD"},
    {6, FunctionCodeSingleKey, "SINGLE KEY"},
    {7, FunctionCodeComboKey, "COMBO KEY"},
    {801, FunctionCodeComboKey, "CUT"},
    {802, FunctionCodeComboKey, "COPY"},
    {803, FunctionCodeComboKey, "PASTE"},
    {804, FunctionCodeComboKey, "SELECT ALL"},
    {805, FunctionCodeComboKey, "FIND"},
    {806, FunctionCodeComboKey, "NEW"},
    {807, FunctionCodeComboKey, "PRINT"},
    {808, FunctionCodeComboKey, "SAVE"},
    {901, FunctionCodeComboKey, "SWITCH WINDOW"},
    {902, FunctionCodeComboKey, "CLOSE WINDOW"},
    {903, FunctionCodeComboKey, "OPEN EXPLORER"},
    {904, FunctionCodeComboKey, "RUN"},
    {905, FunctionCodeComboKey, "SHOW DESKTOP"},
    {906, FunctionCodeComboKey, "LOCK PC"},
    {907, FunctionCodeConsumerKey, "BROWSER HOME"},
    {908, FunctionCodeConsumerKey, "BROWSER BACKWARD"},
    {909, FunctionCodeConsumerKey, "BROWSER FORWARD"},
    {910, FunctionCodeConsumerKey, "BROWSER STOP"},
    {911, FunctionCodeConsumerKey, "BROWSER REFRESH"},
    {912, FunctionCodeConsumerKey, "BROWSER SEARCH"},
    {913, FunctionCodeConsumerKey, "BROWSER FAVORITE"},
    {914, FunctionCodeConsumerKey, "MAIL"},
    {1001, FunctionCodeConsumerKey, "PLAY/PAUSE"},
    {1002, FunctionCodeConsumerKey, "STOP"},
    {1003, FunctionCodeConsumerKey, "PREVIOUS TRACK"},
    {1004, FunctionCodeConsumerKey, "NEXT TRACK"},
    {1005, FunctionCodeConsumerKey, "VOLUME UP"},
    {1006, FunctionCodeConsumerKey, "VOLUME DOWN"},
    {1007, FunctionCodeConsumerKey, "MUTE"},
    {1008, FunctionCodeConsumerKey, "MEDIA PLAYER"},
    {11, FunctionCodeMacro, "MACRO"},
    {12, FunctionCodeFireKey, "FIRE KEY..."},
    {13, FunctionCodeDpiSwitch, "DPI SWITCH"},
    {1301, FunctionCodeDpiSwitch, "DPI SWITCH CYCLE"},
    {1302, FunctionCodeDpiUp, "DPI +"},
    {1303, FunctionCodeDpiDown, "DPI -"},
    {14, FunctionCodeProfileSwitch, "PROFILE SWITCH"},
    {15, FunctionCodeDpiSwitch, "REPORT RATE"},
    {1501, FunctionCodeReportRateUp, "REPORT RATE +"},
    {1502, FunctionCodeReportRateDown, "REPORT RATE -"},
    {16, FunctionCodeLightSwitch, "LIGHT EFFECTS SWITCH"},
    {17, FunctionCodeConsumerKey, "DISABLE"},
    {MicrophoneMuteMenuID, FunctionCodeHostNotify, "MUTE(MICROPHONE)"},
}};

} // namespace

// The span refers to static storage and stays valid after the call.
std::span<const TFunctionTableRow> FunctionTable() {
    return Rows;
}

// Scans from row 0 because the IDs are unsorted. 801 gives 7, the row after "COMBO KEY" at 6.
int FunctionRowOfMenuID(int32_t menuId) {
    for (size_t row = 0; row < Rows.size(); ++row) {
        if (Rows[row].MenuID == menuId) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

} // namespace zrv
