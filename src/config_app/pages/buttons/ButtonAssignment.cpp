/*
 * Turns a menu ID chosen for a mouse button into a filled button entry, and composes the texts
 * that entries show. AssignMenuChoice screens the request, then hands macro items to ChooseMacro,
 * the macro manager to OpenMacroManager and other items to BuildEntry. Both macro paths end in
 * StoreMacroEntry, which enforces the limit on distinct macros and has ResolveButtonMacros bind
 * the entries to the current records. A macro entry is tied to its macro by set name and macro
 * name; its index is only a position that is worked out again after the list changes.
 */
#include "config_app/pages/buttons/ButtonAssignment.h"

#include "common/FunctionTable.h"
#include "common/TextFields.h"
#include "i18n/Translate.h"
#include "input/KeyNames.h"
#include "input/PredefinedKeys.h"
#include "macros/TuiMacroSetClass.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace zrv {

namespace {

// Values of FunctionClass. The class tells which record of the entry counts: ClassCombo goes with
// ComboKeyInfo, ClassMacro with MacroKeyInfo, while ClassClick needs none beyond the table row and
// code.
constexpr uint8_t ClassClick = 1;
constexpr uint8_t ClassCombo = 3;
constexpr uint8_t ClassMacro = 4;
constexpr uint8_t ClassFire = 5;
constexpr uint8_t ClassSingleKey = 8;
constexpr uint8_t ClassConsumer = 10;
constexpr uint8_t ClassNotify = 11;

// Also the hundreds of the macro items' IDs: 1101 and 1104 both give 11 when divided by 100, which
// ButtonCaptionText relies on.
constexpr int MacroMenuID = 11;
constexpr int DisableMenuID = 17;
// Stored macro names hold 30 characters; the macro list's names up to 50.
constexpr size_t StoredMacroNameLength = 30;

// Counts UTF-16 units, so that a cut name fits the fixed field it is written to.
std::u16string Cut(std::u16string text, size_t length) {
    if (text.size() > length)
        text.resize(length);
    return text;
}

// Indexes count from 0 and the shown numbers from 1: nMacroIndex 0 reads "#1".
std::string MacroNumber(const TMACROKEYINFO& macro) {
    return translate("MACRO") + " #" + std::to_string(macro.nMacroIndex + 1);
}

// A stored name matches a macro when they are equal, or when the stored one is the first
// 30 characters of a longer name (the field cannot hold more).
int IndexOfStoredMacroName(const TuiMacroClass& list, const std::u16string& stored) {
    // The exact match goes first, so a macro whose whole name is the stored text wins over a
    // longer one that merely starts with it. A stored name of 29 characters cannot have been cut,
    // so it gets no second try.
    const int exact = list.IndexOfMacroName(stored);
    if (exact >= 0 || stored.size() < StoredMacroNameLength)
        return exact;
    const auto& macros = list.MacroKeyInfoList();
    for (size_t i = 0; i < macros.size(); ++i) {
        // When several long names share their first 30 characters, the first in list order is
        // taken.
        if (Cut(MacroNameOf(macros[i]), StoredMacroNameLength) == stored)
            return static_cast<int>(i);
    }
    return -1;
}

// Sets row, code and menu ID together so that they agree. The row field is unsigned and cannot
// hold -1, so an ID without a row is stored as row 0 with code 0.
void SetRowOf(TBUTTONFUNCINFO& entry, int menuId) {
    const int row = FindMenuRow(menuId);
    entry.FunctionRowIndex = static_cast<uint16_t>(std::max(row, 0));
    entry.FunctionCode = row >= 0 ? FunctionTable()[static_cast<size_t>(row)].FunctionCode : 0;
    entry.MenuItemID = menuId;
}

// Makes `entry` an assignment of macro `index` of the current macro list.
void MakeMacroEntry(TBUTTONFUNCINFO& entry, const std::u16string& setName,
                    const std::u16string& macroName, const TMACROKEYINFO& macro, int index,
                    int menuId) {
    // Row and code come from the parent item MACRO, the same for every macro; MenuItemID keeps the
    // ID of the macro's own item.
    const int row = FindMenuRow(MacroMenuID);
    entry.FunctionRowIndex = static_cast<uint16_t>(std::max(row, 0));
    entry.FunctionClass = ClassMacro;
    WriteFixedText(entry.MacroSetName, Cut(setName, StoredMacroNameLength));
    WriteFixedText(entry.MacroName, Cut(macroName, StoredMacroNameLength));
    entry.MacroKeyInfo = macro;
    // The copied record brings its own index along; the position in the current list replaces it.
    entry.MacroKeyInfo.nMacroIndex = static_cast<uint16_t>(index);
    entry.FunctionCode = row >= 0 ? FunctionTable()[static_cast<size_t>(row)].FunctionCode : 0;
    entry.MenuItemID = menuId;
}

// Stores a macro assignment unless it makes more than 30 distinct macros; then the entry
// goes back to what it was and the user is told.
bool StoreMacroEntry(TMOUSECONFIGINFO& config, int button, const TBUTTONFUNCINFO& entry,
                     TuiMacroSetClass& macros, const AssignmentDialogs& dialogs) {
    // The new entry is put in place before counting because it may free the slot of the macro it
    // replaces. With 30 macros in use, replacing one that only this button holds by a new one
    // still counts 30 and is accepted.
    const TBUTTONFUNCINFO backup = config.ButtonFuncInfo[button];
    config.ButtonFuncInfo[button] = entry;
    if (CountMacroButtonsUsed(config) <= MacroButtonLimit) {
        // Goes over every macro entry, not just the new one, and may leave another macro set
        // current.
        ResolveButtonMacros(config, macros);
        return true;
    }
    // The text names 5; the limit is 30 distinct macros.
    if (dialogs.warn)
        dialogs.warn("WARNING!", "YOU CAN ASSIGN MACROS TO BUTTONS SHALL NOT EXCEED 5 .");
    config.ButtonFuncInfo[button] = backup;
    return false;
}

AssignOutcome ChooseMacro(TMOUSECONFIGINFO& config, int button, int menuId,
                          TuiMacroSetClass& macros, const AssignmentDialogs& dialogs,
                          int& currentMacro) {
    // Undoes the numbering that starts at FirstMacroMenuID: 1102 gives 0 and 1105 gives 3.
    const int index = menuId % 100 - 2;
    const auto& list = macros.CurrentMacroClass().MacroKeyInfoList();
    // The ID may point past the end of the list; this check must precede the indexing and the use
    // of the first set below.
    if (index < 0 || index >= static_cast<int>(list.size()) || macros.MacroSetCount() == 0)
        return AssignOutcome::Unchanged;
    currentMacro = index;
    const TuiMacroListOfMacroSet& firstSet = macros.MacroSetList().front();
    const std::u16string setName = ReadFixedText(firstSet.MacroSetName);
    const std::u16string macroName = MacroNameOf(list[static_cast<size_t>(index)]);
    TBUTTONFUNCINFO entry = config.ButtonFuncInfo[button];
    MakeMacroEntry(entry, setName, macroName, list[static_cast<size_t>(index)], index, menuId);
    return StoreMacroEntry(config, button, entry, macros, dialogs) ? AssignOutcome::Assigned
                                                                   : AssignOutcome::Unchanged;
}

// Compares whole records byte by byte, so an edit that leaves the name alone, such as other
// recorded keys, counts as a change too.
bool SameMacros(const std::vector<TMACROKEYINFO>& a, const std::vector<TMACROKEYINFO>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return std::memcmp(&x, &y, sizeof x) == 0;
           });
}

// Runs the manager and works out what its result means for the button. OK assigns the macro named
// on return. Cancel with an unchanged list does nothing. Cancel after edits assigns the macro at
// the held position again if the button had one, and otherwise only rebinds the buttons.
AssignOutcome OpenMacroManager(TMOUSECONFIGINFO& config, int button, TuiMacroSetClass& macros,
                               const AssignmentDialogs& dialogs, int& currentMacro) {
    if (!dialogs.macroManager)
        return AssignOutcome::Unchanged;
    TBUTTONFUNCINFO& selected = config.ButtonFuncInfo[button];
    const bool heldMacro = selected.FunctionClass == ClassMacro;
    // Remembered before the dialog runs, as the position to fall back on when the user cancels
    // after editing.
    currentMacro = selected.MacroKeyInfo.nMacroIndex;
    std::u16string name = ReadFixedText(selected.MacroKeyInfo.szMacroName);
    // A copy, since the dialog gets the macro set itself and can edit the list in place.
    const std::vector<TMACROKEYINFO> before = macros.CurrentMacroClass().MacroKeyInfoList();
    const bool ok = dialogs.macroManager(macros, name) == 1;
    const bool changed = !SameMacros(before, macros.CurrentMacroClass().MacroKeyInfoList());
    if (!ok && !changed)
        return AssignOutcome::Unchanged;
    if (!ok && !heldMacro) {
        // Macros were edited but no macro chosen: a button without a macro keeps its function.
        ResolveButtonMacros(config, macros);
        return AssignOutcome::MacrosRebuilt;
    }
    if (ok)
        currentMacro = macros.CurrentMacroClass().IndexOfMacroName(name);
    const auto& list = macros.CurrentMacroClass().MacroKeyInfoList();
    // Catches both a chosen name that is not in the list (-1) and a held position that no longer
    // exists, such as index 5 when four macros are left.
    if (currentMacro < 0 || currentMacro >= static_cast<int>(list.size())) {
        ResetEntryToDisable(selected);
        ResolveButtonMacros(config, macros);
        return AssignOutcome::MacrosRebuilt;
    }
    const TMACROKEYINFO& macro = list[static_cast<size_t>(currentMacro)];
    // After Cancel the returned name is no choice, so the name comes from the record at the held
    // position.
    if (!ok)
        name = MacroNameOf(macro);
    // Built apart from the config because StoreMacroEntry takes its backup from the entry still
    // stored there.
    TBUTTONFUNCINFO entry = selected;
    MakeMacroEntry(entry, macros.CurrentMacroSetName(), name, macro, currentMacro,
                   FirstMacroMenuID + currentMacro);
    // The result is not needed: whether the macro was stored or refused for the limit, the menu
    // and captions have to be rebuilt.
    StoreMacroEntry(config, button, entry, macros, dialogs);
    return AssignOutcome::MacrosRebuilt;
}

// Steps for the choices that end in the entry's row, ID and code. False: stop unchanged.
bool BuildEntry(TBUTTONFUNCINFO& w, int button, int menuId, const AssignmentDialogs& dialogs) {
    // The dialog edits a copy of the current key, so it opens with the button's present setting.
    if (menuId == 6) {
        TSINGLEKEYINFO key = w.SingleKeyInfo;
        if (!dialogs.singleKey || dialogs.singleKey(key) != 1)
            return false;
        // ButtonHintText prefers a stored text to the key codes. Without clearing it, the button
        // would go on showing the previous key's text.
        std::fill(std::begin(key.SingleKeyText), std::end(key.SingleKeyText), u'\0');
        w.SingleKeyInfo = key;
        w.FunctionClass = ClassSingleKey;
    } else if (menuId == 7) {
        TCOMBOKEYINFO combo = w.ComboKeyInfo;
        if (!dialogs.combo || dialogs.combo(combo) != 1)
            return false;
        std::fill(std::begin(combo.ComboKeyText), std::end(combo.ComboKeyText), u'\0');
        w.ComboKeyInfo = combo;
        w.FunctionClass = ClassCombo;
    } else if (menuId == 12) {
        TFIREKEYINFO fire = w.FireKeyInfo;
        if (!dialogs.fire || dialogs.fire(fire) != 1)
            return false;
        w.FireKeyInfo = fire;
        w.FunctionClass = ClassFire;
    } else if (menuId >= 801 && menuId <= 808) {
        // The ID's offset in its block selects the preset: 801 is preset 0 and 808 is preset 7.
        GetComboKeyA(menuId - 801, w.ComboKeyInfo);
        w.FunctionClass = ClassCombo;
    } else if (menuId >= 901 && menuId <= 906) {
        GetComboKeyB(menuId - 901, w.ComboKeyInfo);
        w.FunctionClass = ClassCombo;
    } else if ((menuId >= 907 && menuId <= 914) || (menuId >= 1001 && menuId <= 1008)) {
        THID_CODE_INFO usage{};
        // Two blocks share this branch: 907 to 914 are browser keys 0 to 7, 1001 to 1008 media
        // keys 0 to 7.
        if (menuId < 1000)
            GetConsumerBrowserKey(menuId - 907, usage);
        else
            GetConsumerMediaKey(menuId - 1001, usage);
        // The usage is split into low and high byte: 0x0192 is stored as 0x92 and 0x01.
        w.ConsumerKeyInfo = {static_cast<uint16_t>(usage.nKeyValue1 & 0xFF),
                             static_cast<uint16_t>(usage.nKeyValue1 >> 8), 0};
        w.FunctionClass = ClassConsumer;
    } else if (menuId == MicrophoneMuteMenuID) {
        // The mask is made for the button's index, so it cannot be copied from one button's entry
        // to another's.
        const auto mask = GetNotifyMask(button);
        std::copy(mask.begin(), mask.end(), w.NotifyMask);
        w.FunctionClass = ClassNotify;
    } else if (menuId == DisableMenuID) {
        w.ConsumerKeyInfo = {0, 0, 0};
        w.FunctionClass = ClassConsumer;
    } else if ((menuId >= 1 && menuId <= 5) || menuId == 14 || menuId == 16 ||
               (menuId >= 1301 && menuId <= 1303) || menuId == 1501 || menuId == 1502) {
        // These functions have no data of their own; the row and code set below say which one it
        // is.
        w.FunctionClass = ClassClick;
    } else {
        return false;
    }
    // Reached only when a branch has accepted the choice, so a cancelled dialog never gets a new
    // row or code.
    SetRowOf(w, menuId);
    return true;
}

} // namespace

int FindMenuRow(int menuId) {
    return FunctionRowOfMenuID(menuId);
}

int MenuIdOfRow(int row) {
    // Rows can come from stored entries, so the range is checked before the table is indexed.
    if (row < 0 || row >= FunctionTableRowCount)
        return -1;
    return FunctionTable()[static_cast<size_t>(row)].MenuID;
}

bool IsParentMenuItem(int menuId) {
    return menuId == 8 || menuId == 9 || menuId == 10 || menuId == MacroMenuID || menuId == 13 ||
           menuId == 15;
}

// The switch answers for captions that are not taken from the table; other IDs use their row's
// text, and an ID without a row gives an empty key.
std::string MenuCaptionKey(int menuId) {
    switch (menuId) {
    case 8:
        return "BASIC";
    case 9:
        return "ADVANCED";
    case 10:
        return "MEDIA";
    case MacroManagerMenuID:
        return "MACRO MANAGER";
    default:
        break;
    }
    const int row = FindMenuRow(menuId);
    return row >= 0 ? FunctionTable()[static_cast<size_t>(row)].MenuEntry : std::string();
}

int CountClickButtons(const TMOUSECONFIGINFO& config) {
    return static_cast<int>(
        std::count_if(std::begin(config.ButtonFuncInfo), std::end(config.ButtonFuncInfo),
                      [](const TBUTTONFUNCINFO& e) {
                          // Both tests are needed: ResetEntryToDisable leaves FunctionCode alone,
                          // so a disabled entry can still hold code 1.
                          return e.FunctionClass == ClassClick && e.FunctionCode == 1;
                      }));
}

// Buttons that share a macro count once: macro indexes 2, 2 and 5 give 2.
int CountMacroButtonsUsed(const TMOUSECONFIGINFO& config) {
    std::set<uint16_t> used;
    for (const TBUTTONFUNCINFO& entry : config.ButtonFuncInfo) {
        if (entry.FunctionClass == ClassMacro)
            used.insert(entry.MacroKeyInfo.nMacroIndex);
    }
    return static_cast<int>(used.size());
}

// The macro names and record stay in the entry, but with the class changed ResolveButtonMacros and
// CountMacroButtonsUsed pass over them.
void ResetEntryToDisable(TBUTTONFUNCINFO& entry) {
    entry.FunctionClass = ClassConsumer;
    entry.FunctionRowIndex = static_cast<uint16_t>(std::max(FindMenuRow(DisableMenuID), 0));
    entry.ConsumerKeyInfo = {0, 0, 0};
    entry.MenuItemID = DisableMenuID;
}

// Looks macros up by name, so an entry follows its macro when the list is reordered: one that
// moves from position 2 to 0 gets index 0. Afterwards the current set is the one named by the last
// macro entry whose set exists, which matters to callers that read CurrentMacroClass next.
void ResolveButtonMacros(TMOUSECONFIGINFO& config, TuiMacroSetClass& macros) {
    for (TBUTTONFUNCINFO& entry : config.ButtonFuncInfo) {
        if (entry.FunctionClass != ClassMacro)
            continue;
        const std::u16string setName = ReadFixedText(entry.MacroSetName);
        int index = -1;
        if (macros.MacroSetExist(setName)) {
            macros.SwitchToMacroSet(setName);
            index =
                IndexOfStoredMacroName(macros.CurrentMacroClass(), ReadFixedText(entry.MacroName));
        }
        // Still -1 when the set is gone as well as when the set has no such macro.
        if (index < 0) {
            ResetEntryToDisable(entry);
            continue;
        }
        entry.MacroKeyInfo =
            macros.CurrentMacroClass().MacroKeyInfoList()[static_cast<size_t>(index)];
        entry.MacroKeyInfo.nMacroIndex = static_cast<uint16_t>(index);
    }
}

// Chooses by FunctionCode, not by class. A stored text wins over one composed from key codes;
// functions without key or macro data give an empty hint.
std::string ButtonHintText(const TBUTTONFUNCINFO& entry) {
    switch (entry.FunctionCode) {
    case FunctionCodeSingleKey: {
        const std::u16string text = ReadFixedText(entry.SingleKeyInfo.SingleKeyText);
        if (!text.empty())
            return ToUtf8(translate(text));
        return GetKeyDescription(entry.SingleKeyInfo.nKeyValue1, entry.SingleKeyInfo.nKey1Extended);
    }
    case FunctionCodeComboKey: {
        const TCOMBOKEYINFO& combo = entry.ComboKeyInfo;
        const std::u16string text = ReadFixedText(combo.ComboKeyText);
        if (!text.empty())
            return ToUtf8(translate(text));
        std::string hint = GetModifierText(combo.nModifier) +
                           GetKeyDescription(combo.nKeyValue1, combo.nKey1Extended);
        // The second key is optional; an empty description adds no "+".
        const std::string second = GetKeyDescription(combo.nKeyValue2, combo.nKey2Extended);
        if (!second.empty())
            hint += "+" + second;
        return hint;
    }
    case FunctionCodeMacro:
        return MacroNumber(entry.MacroKeyInfo) + " <" + ToUtf8(MacroNameOf(entry.MacroKeyInfo)) +
               " >";
    default:
        return {};
    }
}

std::string ButtonCaptionText(const TBUTTONFUNCINFO& entry, int menuId) {
    // The number is taken from the record, not from the menu ID, so it stays right after
    // ResolveButtonMacros has moved the index.
    if (menuId / 100 == MacroMenuID)
        return MacroNumber(entry.MacroKeyInfo);
    std::string text = translate(MenuCaptionKey(menuId));
    // For a single key or a combination the key itself is the caption; the menu's text remains
    // only when there is no hint.
    if (menuId == 6 || menuId == 7) {
        const std::string hint = ButtonHintText(entry);
        if (!hint.empty())
            text = hint;
    }
    // Measured in UTF-16 units so that no UTF-8 sequence is cut apart. Twelve units stay whole;
    // thirteen become nine plus three dots, twelve again.
    if (menuId == 7) {
        const std::u16string wide = FromUtf8(text);
        if (wide.size() > 12)
            text = ToUtf8(wide.substr(0, 9)) + "...";
    }
    return text;
}

// Zero in MenuItemID means none was stored. The result can be -1 when the row is outside the
// table.
int DisplayedMenuID(const TBUTTONFUNCINFO& entry) {
    return entry.MenuItemID != 0 ? entry.MenuItemID : MenuIdOfRow(entry.FunctionRowIndex);
}

std::vector<std::string> MacroMenuTexts(const std::vector<TMACROKEYINFO>& macros) {
    std::vector<std::string> texts;
    for (const TMACROKEYINFO& macro : macros)
        texts.push_back(MacroNumber(macro) + " <" + ToUtf8(MacroNameOf(macro)) + ">");
    return texts;
}

AssignOutcome AssignMenuChoice(TMOUSECONFIGINFO& config, int button, int menuId,
                               TuiMacroSetClass& macros, const AssignmentDialogs& dialogs,
                               int& currentMacro) {
    if (button < 0 || button >= ProfileButtonSlots || IsParentMenuItem(menuId))
        return AssignOutcome::Unchanged;
    // Looks at the function the button has now, before any dialog opens: the last click button
    // refuses every new choice, even another click.
    if (CountClickButtons(config) <= 1 && config.ButtonFuncInfo[button].FunctionCode == 1) {
        if (dialogs.warn)
            dialogs.warn("WARNING", "AT LEAST ONE \"CLICK\" FUNCTION TO BE RETAINED.");
        return AssignOutcome::Unchanged;
    }
    // The macro manager's own ID, 1101, lies just below this range and is handled next.
    if (menuId >= FirstMacroMenuID && menuId < 1200)
        return ChooseMacro(config, button, menuId, macros, dialogs, currentMacro);
    if (menuId == MacroManagerMenuID)
        return OpenMacroManager(config, button, macros, dialogs, currentMacro);
    // BuildEntry may fill part of the entry before it gives up; working on a copy keeps that out
    // of the config.
    TBUTTONFUNCINFO w = config.ButtonFuncInfo[button];
    if (!BuildEntry(w, button, menuId, dialogs))
        return AssignOutcome::Unchanged;
    config.ButtonFuncInfo[button] = w;
    return AssignOutcome::Assigned;
}

} // namespace zrv
