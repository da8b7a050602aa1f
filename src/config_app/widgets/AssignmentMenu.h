// The function menu that opens over a button-assignment button: CLICK .. DISABLE with the
// sub-levels BASIC, ADVANCED, MEDIA, MACRO, DPI SWITCH and REPORT RATE. The item IDs equal
// the menu IDs of the function table.
#pragma once

namespace zrv {

class TuiMenuEx;

// Replaces the menu's items with the function menu and gives it the assignment look. The
// MACRO level holds only "MACRO MANAGER"; the window adds one item per macro later.
void FillAssignmentMenu(TuiMenuEx& menu);

// The menu ID of the MACRO item, whose sub-level is rebuilt at run time.
constexpr int AssignmentMacroMenuID = 11;

} // namespace zrv
