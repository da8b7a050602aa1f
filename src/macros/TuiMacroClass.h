// The macro list of one macro set: up to 30 macros, the current one, and the action editor
// of the current macro.
#pragma once

#include "common/MacroRecords.h"
#include "macros/TuiActionsClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

class TuiMacroClass {
public:
    TuiMacroClass() = default;
    TuiMacroClass(const TuiMacroClass&) = delete;
    TuiMacroClass& operator=(const TuiMacroClass&) = delete;

    int32_t MacroListIndex() const { return FMacroListIndex; }
    void SetMacroListIndex(int32_t Value);
    int32_t MacroListCount() const { return static_cast<int32_t>(FMacroKeyInfoList.size()); }
    bool IsFull() const { return MacroListCount() >= FMaxMacroListCount; }
    bool IsEmpty() const { return FMacroKeyInfoList.empty(); }
    // The action editor of the current macro; null before a macro was made current.
    TuiActionsClass* CurrentMacroAction() const { return FCurrentMacroAction.get(); }
    std::vector<TMACROKEYINFO>& MacroKeyInfoList() { return FMacroKeyInfoList; }
    const std::vector<TMACROKEYINFO>& MacroKeyInfoList() const { return FMacroKeyInfoList; }

    // Appends an empty macro named `AMacroName` (as StoredMacroName keeps it) and makes it
    // current.
    // False when a macro of that exact name exists or the list is full.
    bool CreateNewMacro(std::u16string_view AMacroName);
    // Exact, case-sensitive comparison with the stored names.
    bool MacroExists(std::u16string_view AMacroName) const;
    int32_t IndexOfMacroName(std::u16string_view AMacroName) const;
    void DeleteMacro(std::u16string_view AMacroName);
    void DeleteMacro(int32_t AIndex);
    // Gives the macro `AOldName` the name `ANewName` (as StoredMacroName keeps it). False when no
    // macro has the old name or another macro already has the new one.
    bool RenameMacro(std::u16string_view AOldName, std::u16string_view ANewName);

    void GetCurrentMacroKeyItem(TMACROKEYINFO& AMacroKeyInfo) const;
    void GetMacroKeyItem(int32_t AIndex, TMACROKEYINFO& AMacroKeyInfo) const;
    void GetMacroKeyInfoList(TMACROKEYINFOLIST& AList) const;
    void SetMacroKeyInfoList(const std::vector<TMACROKEYINFO>& AList);

    void SetMacroLoopValue(int32_t AIndex, uint8_t ALoopRunWhenPressed, uint16_t ALoopValue);
    void SetMacroAutoDelay(int32_t AIndex, uint16_t AAutoDelayValue);
    // Inserts the actions of `AMacroKeyInfo` into the current macro after action `AIndex`
    // (a recording made "after the selection").
    void InsertMacroAfter(const TMACROKEYINFO& AMacroKeyInfo, int32_t AIndex);
    void RefreshCurrentMacroAction();

private:
    bool IsValidIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < MacroListCount(); }
    void Renumber();

    std::vector<TMACROKEYINFO> FMacroKeyInfoList;
    int32_t FMacroListIndex = -1;
    int32_t FMaxMacroListCount = MacroListSlots;
    std::unique_ptr<TuiActionsClass> FCurrentMacroAction;
};

// The name of a macro record, read up to 50 characters.
std::u16string MacroNameOf(const TMACROKEYINFO& AMacroKeyInfo);

// A name as a macro record stores it: cut to 50 characters without halving a character, and
// with control characters replaced (WellFormedText), so that no stored name makes the database
// look damaged.
std::u16string StoredMacroName(std::u16string_view name);

} // namespace zrv
