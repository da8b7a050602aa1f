// The action editor of one macro: its actions as a list, a selection, a one-action
// clipboard and the down/up pairing check with its repair. Every change is written back at
// once into the macro list that owns the macro, so that list always holds the edited state.
#pragma once

#include "common/MacroRecords.h"

#include <cstdint>
#include <vector>

namespace zrv {

class TuiMacroClass;

class TuiActionsClass {
public:
    // An editor of no macro: empty, nothing selected, nowhere to write back.
    TuiActionsClass();
    // The editor of macro `AMacroIndex` of `AMacroClass`, loaded from `AMacroKeyInfo`. The
    // first action is selected when there is one. Nothing is written back.
    TuiActionsClass(const TMACROKEYINFO& AMacroKeyInfo, TuiMacroClass* AMacroClass,
                    int32_t AMacroIndex);

    int32_t ActionIndex() const { return FActionsIndex; }
    void SetActionIndex(int32_t Value);
    int32_t MacroListCount() const { return GetCount(); }
    bool IsFull() const { return GetIsActionsFull(); }
    bool IsEmpty() const { return GetIsActionsEmpty(); }
    // Sum of the delays in milliseconds.
    uint32_t TotalDelay() const;
    const std::vector<TMACROKEY>& Actions() const { return FActionsList; }
    int32_t MacroIndex() const { return FMacroIndex; }
    bool HasClipboard() const { return !FSavedActionsList.empty(); }

    int32_t GetCount() const { return static_cast<int32_t>(FActionsList.size()); }
    bool GetIsActionsFull() const { return GetCount() >= FMaxActionsCount; }
    bool GetIsActionsEmpty() const { return FActionsList.empty(); }

    // The macro record as last written back, carrying the current actions.
    TMACROKEYINFO GetMacroKeyInfo() const;
    // Takes the whole record (actions and every other field) and writes it back.
    void SetMacroKeyInfo(const TMACROKEYINFO& AMacroKeyInfo);
    void SaveBack();

    void InsertAction(const TMACROKEY& AAction, int32_t AIndex);
    void InsertActionAfter(const TMACROKEY& AAction, int32_t AIndex);
    void DeleteAction(int32_t AIndex);
    void MoveUpAction(int32_t AIndex);
    void MoveDownAction(int32_t AIndex);
    void CopyAction(int32_t AIndex);
    void CutAction(int32_t AIndex);
    void PasteAction(int32_t AIndex);

    int32_t GetDelayValue(int32_t AIndex) const;
    void SetDelayValue(int32_t AIndex, int32_t ADelay);

    // Counts broken down/up pairs into HaveErrors/ErrorCount of the macro in the owning list.
    void CheckErrors();
    // Removes the last press of every key that is never released and clears the error mark.
    void RemoveErrors();

    // True when the editor writes back into macro `AMacroIndex` of `AMacroClass`.
    bool EditsMacro(const TuiMacroClass* AMacroClass, int32_t AMacroIndex) const {
        return FMacroClass == AMacroClass && FMacroIndex == AMacroIndex;
    }
    // Detaches the editor from its macro (the macro was deleted or replaced): later edits
    // stay in the editor and reach no list.
    void DetachFromMacroList() { FMacroClass = nullptr; }
    // The owning macro moved to another position of its list.
    void MoveToMacroIndex(int32_t AMacroIndex) { FMacroIndex = AMacroIndex; }

private:
    bool IsValidIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < GetCount(); }
    void LoadActions(const TMACROKEYINFO& AMacroKeyInfo);
    TMACROKEYINFO* OwningSlot() const;

    TMACROKEYINFO FORGMacroKeyInfo{};
    std::vector<TMACROKEY> FActionsList;
    int32_t FActionsIndex = -1;
    int32_t FMaxActionsCount = MacroActionSlots;
    TuiMacroClass* FMacroClass = nullptr;
    int32_t FMacroIndex = -1;
    bool FCutOperationFlag = false;
    std::vector<TMACROKEY> FSavedActionsList; // the clipboard, 0 or 1 action
};

} // namespace zrv
