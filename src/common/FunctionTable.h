// The function table: which function-menu entry a button entry was built from, and the
// device function code it sends. Stored profiles refer to rows by number
// (TBUTTONFUNCINFO::FunctionRowIndex), so rows never move.
#pragma once

#include <cstdint>
#include <span>

namespace zrv {

struct TFunctionTableRow {
    int32_t MenuID;        // identifier of the function-menu entry
    int32_t FunctionCode;  // DeviceFunctionCode
    const char* MenuEntry; // the entry's caption (a translation key)
};

// Rows 0..48 are the original table. Row 36 ("MEDIA PLAYER") sends code 14 because its
// entry carries a consumer usage (0x0183). Row 49 is the microphone-mute entry: a host
// notification the tray monitor recognises by this row number and class 11.
constexpr int FunctionTableRowCount = 50;
constexpr int MicrophoneMuteRow = 49;
constexpr int32_t MicrophoneMuteMenuID = 1009;

std::span<const TFunctionTableRow> FunctionTable();

// The row of a menu ID, or -1 when the table has none.
int FunctionRowOfMenuID(int32_t menuId);

} // namespace zrv
