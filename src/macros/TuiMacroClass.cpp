#include "macros/TuiMacroClass.h"

#include "common/TextFields.h"

#include <algorithm>
#include <cstring>

namespace zrv {

std::u16string MacroNameOf(const TMACROKEYINFO& AMacroKeyInfo) {
    return ReadFixedText(AMacroKeyInfo.szMacroName);
}

std::u16string StoredMacroName(std::u16string_view name) {
    return WellFormedText(name, MacroNameLength);
}

void TuiMacroClass::SetMacroListIndex(int32_t Value) {
    if (!IsValidIndex(Value)) {
        return;
    }
    FMacroListIndex = Value;
    RefreshCurrentMacroAction();
}

bool TuiMacroClass::CreateNewMacro(std::u16string_view AMacroName) {
    // The name is cut before the comparison, so a long name cannot create a second macro
    // under the same stored name.
    const std::u16string name = StoredMacroName(AMacroName);
    if (MacroExists(name) || IsFull()) {
        return false;
    }
    FMacroListIndex = MacroListCount();
    TMACROKEYINFO macro;
    std::memset(&macro, 0, sizeof(macro));
    macro.nMacroIndex = static_cast<uint16_t>(FMacroListIndex);
    WriteFixedText(macro.szMacroName, name);
    FMacroKeyInfoList.push_back(macro);
    Renumber();
    RefreshCurrentMacroAction();
    return true;
}

bool TuiMacroClass::MacroExists(std::u16string_view AMacroName) const {
    return IndexOfMacroName(AMacroName) >= 0;
}

int32_t TuiMacroClass::IndexOfMacroName(std::u16string_view AMacroName) const {
    for (size_t i = 0; i < FMacroKeyInfoList.size(); ++i) {
        if (MacroNameOf(FMacroKeyInfoList[i]) == AMacroName) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void TuiMacroClass::DeleteMacro(std::u16string_view AMacroName) {
    const int32_t index = IndexOfMacroName(AMacroName);
    if (index >= 0) {
        DeleteMacro(index);
    }
}

void TuiMacroClass::DeleteMacro(int32_t AIndex) {
    if (!IsValidIndex(AIndex)) {
        return;
    }
    FMacroKeyInfoList.erase(FMacroKeyInfoList.begin() + AIndex);
    Renumber();
    if (IsEmpty()) {
        FMacroListIndex = -1;
    } else if (FMacroListIndex >= MacroListCount()) {
        FMacroListIndex = MacroListCount() - 1;
    }
    // The editor is not rebuilt (the caller reselects), but it must not write into the slot
    // that another macro now occupies.
    if (FCurrentMacroAction) {
        const int32_t edited = FCurrentMacroAction->MacroIndex();
        if (edited == AIndex) {
            FCurrentMacroAction->DetachFromMacroList();
        } else if (edited > AIndex) {
            FCurrentMacroAction->MoveToMacroIndex(edited - 1);
        }
    }
}

bool TuiMacroClass::RenameMacro(std::u16string_view AOldName, std::u16string_view ANewName) {
    const int32_t index = IndexOfMacroName(AOldName);
    if (index < 0) {
        return false;
    }
    const std::u16string name = StoredMacroName(ANewName);
    const int32_t holder = IndexOfMacroName(name);
    if (holder >= 0 && holder != index) {
        return false;
    }
    WriteFixedText(FMacroKeyInfoList[index].szMacroName, name);
    // The editor keeps its own copy of the record; it must carry the new name, or its next
    // write-back would restore the old one.
    if (FCurrentMacroAction && FCurrentMacroAction->EditsMacro(this, index)) {
        FCurrentMacroAction =
            std::make_unique<TuiActionsClass>(FMacroKeyInfoList[index], this, index);
    }
    return true;
}

void TuiMacroClass::GetCurrentMacroKeyItem(TMACROKEYINFO& AMacroKeyInfo) const {
    GetMacroKeyItem(FMacroListIndex, AMacroKeyInfo);
}

void TuiMacroClass::GetMacroKeyItem(int32_t AIndex, TMACROKEYINFO& AMacroKeyInfo) const {
    if (IsValidIndex(AIndex)) {
        AMacroKeyInfo = FMacroKeyInfoList[AIndex];
    }
}

void TuiMacroClass::GetMacroKeyInfoList(TMACROKEYINFOLIST& AList) const {
    // A set read from a file may hold 31 macros; the profile's list has 30 slots.
    const int32_t count = std::min(MacroListCount(), MacroListSlots);
    AList.nMacroInfoCount = static_cast<uint16_t>(count);
    std::copy_n(FMacroKeyInfoList.begin(), count, AList.MacroInfos);
}

void TuiMacroClass::SetMacroKeyInfoList(const std::vector<TMACROKEYINFO>& AList) {
    FMacroKeyInfoList = AList;
    if (!FMacroKeyInfoList.empty()) {
        FMacroListIndex = 0;
    }
    // The editor is built at the next selection; until then it belongs to a replaced list
    // and must not write into the new one.
    if (FCurrentMacroAction) {
        FCurrentMacroAction->DetachFromMacroList();
    }
}

void TuiMacroClass::SetMacroLoopValue(int32_t AIndex, uint8_t ALoopRunWhenPressed,
                                      uint16_t ALoopValue) {
    if (!IsValidIndex(AIndex)) {
        return;
    }
    FMacroKeyInfoList[AIndex].nLoopRunWhenPressed = ALoopRunWhenPressed;
    FMacroKeyInfoList[AIndex].nLoopCount = ALoopValue;
    RefreshCurrentMacroAction();
}

void TuiMacroClass::SetMacroAutoDelay(int32_t AIndex, uint16_t AAutoDelayValue) {
    if (!IsValidIndex(AIndex)) {
        return;
    }
    FMacroKeyInfoList[AIndex].nAutoAddDelay = AAutoDelayValue;
    RefreshCurrentMacroAction();
}

void TuiMacroClass::InsertMacroAfter(const TMACROKEYINFO& AMacroKeyInfo, int32_t AIndex) {
    if (!IsValidIndex(FMacroListIndex)) {
        return;
    }
    if (!FCurrentMacroAction || !FCurrentMacroAction->EditsMacro(this, FMacroListIndex)) {
        RefreshCurrentMacroAction();
    }
    TuiActionsClass& editor = *FCurrentMacroAction;
    // Without a valid selection (none, or past the end after a repair) the recording goes
    // to the start or to the end, so no recorded event is lost.
    const int32_t first = AIndex < 0 ? 0 : std::min(AIndex + 1, editor.GetCount());
    const int32_t count = std::clamp(AMacroKeyInfo.MacroListCount, 0, MacroActionSlots);
    for (int32_t i = 0; i < count; ++i) {
        // The device form takes 59 actions; a longer macro could not be written.
        if (editor.IsFull() || editor.GetCount() >= MacroActionLimit) {
            break;
        }
        const TMACROKEY& action = AMacroKeyInfo.MacroList[i];
        const int32_t at = first + i;
        if (editor.IsEmpty()) {
            editor.InsertActionAfter(action, 0);
        } else if (at == 0) {
            editor.InsertAction(action, 0);
        } else {
            editor.InsertActionAfter(action, at - 1);
        }
    }
    RefreshCurrentMacroAction();
}

void TuiMacroClass::RefreshCurrentMacroAction() {
    if (!IsValidIndex(FMacroListIndex)) {
        return;
    }
    FCurrentMacroAction = std::make_unique<TuiActionsClass>(FMacroKeyInfoList[FMacroListIndex],
                                                            this, FMacroListIndex);
}

void TuiMacroClass::Renumber() {
    for (size_t i = 0; i < FMacroKeyInfoList.size(); ++i) {
        FMacroKeyInfoList[i].nMacroIndex = static_cast<uint16_t>(i);
    }
}

} // namespace zrv
