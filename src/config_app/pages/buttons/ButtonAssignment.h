// The rules of the button-assignment page that need no widget: what a menu choice does to a
// button entry, which texts a button shows, and how macro buttons are matched with the macro
// set. Plain C++ on the profile records.
#pragma once

#include "common/ProfileRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace zrv {

class TuiMacroSetClass;

constexpr int AssignmentButtonCount = 18; // buttons with a control; entry 18 has none
constexpr int MacroButtonLimit = 30;      // distinct macros the mouse has slots for
constexpr int MacroManagerMenuID = 1101;
constexpr int FirstMacroMenuID = 1102;

// The first function-table row whose menu ID is `menuId`, or -1.
int FindMenuRow(int menuId);
// The menu ID of function-table row `row`, or -1 for a row the table does not have.
int MenuIdOfRow(int row);
// Menu items that only open a sub-menu (BASIC, ADVANCED, MEDIA, MACRO, DPI SWITCH, REPORT
// RATE): choosing one assigns nothing.
bool IsParentMenuItem(int menuId);
// The untranslated caption of a menu item of the function menu ("CLICK", "CUT", "MACRO
// MANAGER"); empty for an ID the menu does not have at build time (the macro items).
std::string MenuCaptionKey(int menuId);

int CountClickButtons(const TMOUSECONFIGINFO& config);
int CountMacroButtonsUsed(const TMOUSECONFIGINFO& config);

// DISABLE, leaving FunctionCode as it was.
void ResetEntryToDisable(TBUTTONFUNCINFO& entry);

// Each macro entry takes the record of the macro its set and name name, or becomes DISABLE
// when either no longer exists. Switches `macros` to the sets the entries name.
void ResolveButtonMacros(TMOUSECONFIGINFO& config, TuiMacroSetClass& macros);

// Texts, translated, UTF-8.
std::string ButtonHintText(const TBUTTONFUNCINFO& entry);
std::string ButtonCaptionText(const TBUTTONFUNCINFO& entry, int menuId);
// The menu ID a button shows: MenuItemID, or the row's when the entry has none.
int DisplayedMenuID(const TBUTTONFUNCINFO& entry);
// "MACRO #n <name>" for each macro of the list, in list order.
std::vector<std::string> MacroMenuTexts(const std::vector<TMACROKEYINFO>& macros);

// What a choice needs from outside: the modal dialogs (1 = OK) and the warning box.
struct AssignmentDialogs {
    std::function<int(TSINGLEKEYINFO&)> singleKey;
    std::function<int(TCOMBOKEYINFO&)> combo;
    std::function<int(TFIREKEYINFO&)> fire;
    // The macro manager: the preselected name in, the chosen name out on OK.
    std::function<int(TuiMacroSetClass&, std::u16string&)> macroManager;
    // Title and text, both untranslated keys.
    std::function<void(const std::string& title, const std::string& text)> warn;
};

enum class AssignOutcome {
    Unchanged,     // refused, cancelled or a parent item: the entry is as it was
    Assigned,      // the selected entry changed: caption it again
    MacrosRebuilt, // the macro list changed too: rebuild the macro menu, caption every button
};

// Applies menu choice `menuId` to entry `button` of `config`. `currentMacro` is the
// window's FCurrentMacro, updated as the macro choices go.
AssignOutcome AssignMenuChoice(TMOUSECONFIGINFO& config, int button, int menuId,
                               TuiMacroSetClass& macros, const AssignmentDialogs& dialogs,
                               int& currentMacro);

} // namespace zrv
