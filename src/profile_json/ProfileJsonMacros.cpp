/*
 * Stores the macros gathered by the JSON reader in the macro database and writes the set name,
 * macro name, record copy and index into the matching button entries. A counting pass runs first
 * and only reports errors; the storing pass starts only when that list is empty. Storing works
 * through the database's current set, so a macro has its set switched to, its index looked up, its
 * record written and the current list saved back, in that order. The refresh goes the other way:
 * it reads the set list directly and changes only the profile.
 */
#include "profile_json/ProfileJsonMacros.h"

#include "common/FunctionTable.h"
#include "common/TextFields.h"
#include "macros/TuiMacroSetClass.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace zrv {

namespace {

constexpr int MacroSetSlots = 21;
constexpr int32_t FirstMacroMenuItem = 1102;
constexpr int MacroMenuRow = 37;

std::string Utf8(const std::u16string& text) {
    return ToUtf8(text);
}

// The macro fields that say what the macro does.
bool SameMacro(const TMACROKEYINFO& a, const TMACROKEYINFO& b) {
    // The loop settings and the action count must agree before the actions are compared, so one
    // count serves for both lists. Actions stored beyond the count play no part.
    if (a.MacroListCount != b.MacroListCount || a.nLoopRunWhenPressed != b.nLoopRunWhenPressed ||
        a.nLoopCount != b.nLoopCount) {
        return false;
    }
    // The count comes from a record and sizes the compare below; clamping makes a negative one
    // compare nothing and keeps a large one inside the array.
    const auto count =
        static_cast<size_t>(std::clamp<int32_t>(a.MacroListCount, 0, MacroActionSlots));
    return std::memcmp(a.MacroList, b.MacroList, count * sizeof(TMACROKEY)) == 0;
}

const TuiMacroListOfMacroSet* FindSet(const TuiMacroSetClass& macros, const std::u16string& name) {
    const int32_t index = macros.IndexOfMacroSet(name);
    return index < 0 ? nullptr : &macros.MacroSetList()[static_cast<size_t>(index)];
}

int MacroIndexInSet(const TuiMacroListOfMacroSet& set, const std::u16string& name) {
    for (int i = 0; i < set.MacroArrayCount; ++i) {
        if (MacroNameOf(set.MacroArrays[i]) == name) {
            return i;
        }
    }
    return -1;
}

// Counts what would be added, so that nothing is changed when it does not fit.
void CheckRoom(const TuiMacroSetClass& macros, const ProfileJsonReadResult& read,
               MacroLinkResult& result) {
    std::map<std::u16string, std::set<std::u16string>> added; // set -> new macro names
    int newSets = 0;
    std::map<std::u16string, TMACROKEYINFO> seen;
    for (const auto& macro : read.macros) {
        // The newline keeps the two names apart: without it set "ab" with macro "c" and set "a"
        // with macro "bc" would share a key.
        const std::u16string key = macro.setName + u'\n' + macro.macroName;
        const std::string path = "/buttons/" + std::to_string(macro.button) + "/macro";
        if (const auto found = seen.find(key);
            found != seen.end() && !SameMacro(found->second, macro.record)) {
            result.errors.push_back(path + ": macro '" + Utf8(macro.macroName) + "' of set '" +
                                    Utf8(macro.setName) +
                                    "' has other actions on another button (allowed: one macro "
                                    "of a name per set)");
        }
        // Emplace keeps the first record under a key, so each later button is compared with the
        // first one that named the macro.
        seen.emplace(key, macro.record);
        const TuiMacroListOfMacroSet* set = FindSet(macros, macro.setName);
        // Must run before the name is inserted below; afterwards the set would already be in
        // `added` and never be counted as new.
        if (!set && added.find(macro.setName) == added.end()) {
            ++newSets;
        }
        if (!set || MacroIndexInSet(*set, macro.macroName) < 0) {
            added[macro.setName].insert(macro.macroName);
        }
        const int existing = set ? set->MacroArrayCount : 0;
        // Names already in the set add nothing, and a new name used by two buttons counts once.
        // With 29 macros stored, one new name gives 30 and fits; a second gives 31 and is an
        // error.
        if (existing + static_cast<int>(added[macro.setName].size()) > MacroListSlots) {
            result.errors.push_back(path + ": set '" + Utf8(macro.setName) + "' has no room for '" +
                                    Utf8(macro.macroName) + "' (allowed: " +
                                    std::to_string(MacroListSlots) + " macros a set)");
        }
    }
    if (macros.MacroSetCount() + newSets > MacroSetSlots) {
        result.errors.push_back("/buttons: the macro database has no room for " +
                                std::to_string(newSets) +
                                " new sets (allowed: " + std::to_string(MacroSetSlots) + " sets)");
    }
}

void LinkEntry(TBUTTONFUNCINFO& entry, const ProfileJsonMacro& macro, const TMACROKEYINFO& stored,
               int index) {
    WriteFixedText(entry.MacroSetName, macro.setName);
    WriteFixedText(entry.MacroName, macro.macroName);
    // The copy replaces the whole record, its index included, so the index has to be written after
    // it.
    entry.MacroKeyInfo = stored;
    entry.MacroKeyInfo.nMacroIndex = static_cast<uint16_t>(index);
    entry.FunctionRowIndex = MacroMenuRow;
    entry.FunctionCode = FunctionCodeMacro;
    entry.FunctionClass = FunctionClassMacro;
    // Index 0 gives item 1102, index 2 gives 1104.
    entry.MenuItemID = FirstMacroMenuItem + index;
}

} // namespace

MacroLinkResult LinkImportedMacros(TuiMacroSetClass& macros, ProfileJsonReadResult& read) {
    MacroLinkResult result;
    CheckRoom(macros, read, result);
    if (!result.errors.empty() || !read.profile) {
        return result;
    }
    // The loop moves the current set, so the one selected at the start is remembered and selected
    // again at the end.
    const std::u16string startSet = macros.CurrentMacroSetName();
    for (const auto& macro : read.macros) {
        if (macros.CreateNewMacroSet(macro.setName)) {
            result.changes.push_back("created macro set '" + Utf8(macro.setName) + "'");
        }
        // CurrentMacroClass below belongs to the selected set, so the switch has to come before
        // it.
        macros.SwitchToMacroSet(macro.setName);
        TuiMacroClass& list = macros.CurrentMacroClass();
        int index = list.IndexOfMacroName(macro.macroName);
        if (index < 0) {
            macros.CreateNewMacro(macro.macroName);
            index = list.IndexOfMacroName(macro.macroName);
            result.changes.push_back("created macro '" + Utf8(macro.macroName) + "' in set '" +
                                     Utf8(macro.setName) + "'");
        } else if (!SameMacro(list.MacroKeyInfoList()[static_cast<size_t>(index)], macro.record)) {
            result.changes.push_back("replaced the actions of macro '" + Utf8(macro.macroName) +
                                     "' in set '" + Utf8(macro.setName) + "'");
        } else {
            // The stored macro already matches, so only the button is linked and nothing is
            // written back. A macro shared by two buttons comes here the second time.
            LinkEntry(read.profile->ConfigInfo.ButtonFuncInfo[macro.button], macro,
                      list.MacroKeyInfoList()[static_cast<size_t>(index)], index);
            continue;
        }
        TMACROKEYINFO& stored = list.MacroKeyInfoList()[static_cast<size_t>(index)];
        // A copy, not a reference: the next statement overwrites the stored record, and the kept
        // fields are restored from here.
        const TMACROKEYINFO kept = stored;
        stored = macro.record;
        // What the macro manager keeps about the macro beyond its actions stays.
        stored.nAutoAddDelay = kept.nAutoAddDelay;
        stored.nMacroIndex = kept.nMacroIndex;
        stored.Version = kept.Version;
        std::memcpy(stored.szMacroName, kept.szMacroName, sizeof stored.szMacroName);
        // Saves the list while its set is still the current one; the next macro may switch to
        // another.
        macros.SaveBackCurrentMacroClassDataToCurrentMacroList();
        LinkEntry(read.profile->ConfigInfo.ButtonFuncInfo[macro.button], macro, stored, index);
    }
    macros.SaveBackMacroSetListToDB();
    if (!startSet.empty() && macros.MacroSetExist(startSet)) {
        macros.SwitchToMacroSet(startSet);
    }
    return result;
}

void RefreshMacroCopies(TMOUSECONFIGINFO& config, const TuiMacroSetClass& macros) {
    for (auto& entry : config.ButtonFuncInfo) {
        if (entry.FunctionCode != FunctionCodeMacro) {
            continue;
        }
        const TuiMacroListOfMacroSet* set = FindSet(macros, ReadFixedText(entry.MacroSetName));
        const int index = set ? MacroIndexInSet(*set, ReadFixedText(entry.MacroName)) : -1;
        // An entry whose set or macro is not in the database keeps the record copy it already has.
        if (index >= 0) {
            entry.MacroKeyInfo = set->MacroArrays[index];
            entry.MacroKeyInfo.nMacroIndex = static_cast<uint16_t>(index);
        }
    }
}

} // namespace zrv
