#include "macros/TuiActionsClass.h"

#include "macros/MacroPairing.h"
#include "macros/TuiMacroClass.h"

#include <algorithm>
#include <utility>

namespace zrv {

TuiActionsClass::TuiActionsClass() = default;

TuiActionsClass::TuiActionsClass(const TMACROKEYINFO& AMacroKeyInfo, TuiMacroClass* AMacroClass,
                                 int32_t AMacroIndex)
    : FORGMacroKeyInfo(AMacroKeyInfo), FMacroClass(AMacroClass), FMacroIndex(AMacroIndex) {
    LoadActions(AMacroKeyInfo);
    if (!FActionsList.empty()) {
        FActionsIndex = 0;
    }
}

void TuiActionsClass::LoadActions(const TMACROKEYINFO& AMacroKeyInfo) {
    // A record from elsewhere may claim more actions than it has slots; only the slots exist.
    const int32_t count = std::clamp(AMacroKeyInfo.MacroListCount, 0, MacroActionSlots);
    FActionsList.assign(AMacroKeyInfo.MacroList, AMacroKeyInfo.MacroList + count);
}

TMACROKEYINFO* TuiActionsClass::OwningSlot() const {
    if (FMacroClass == nullptr) {
        return nullptr;
    }
    auto& list = FMacroClass->MacroKeyInfoList();
    if (FMacroIndex < 0 || FMacroIndex >= static_cast<int32_t>(list.size())) {
        return nullptr;
    }
    return &list[static_cast<size_t>(FMacroIndex)];
}

void TuiActionsClass::SetActionIndex(int32_t Value) {
    if (IsValidIndex(Value)) {
        FActionsIndex = Value;
    }
}

uint32_t TuiActionsClass::TotalDelay() const {
    uint32_t total = 0;
    for (const TMACROKEY& action : FActionsList) {
        if (action.nKeyType == MACRO_ACTION_DELAY) {
            total += action.delayMs();
        }
    }
    return total;
}

TMACROKEYINFO TuiActionsClass::GetMacroKeyInfo() const {
    TMACROKEYINFO info = FORGMacroKeyInfo;
    info.MacroListCount = GetCount();
    std::copy(FActionsList.begin(), FActionsList.end(), info.MacroList);
    return info;
}

void TuiActionsClass::SetMacroKeyInfo(const TMACROKEYINFO& AMacroKeyInfo) {
    LoadActions(AMacroKeyInfo);
    if (!FActionsList.empty()) {
        FActionsIndex = 0;
    }
    FORGMacroKeyInfo = AMacroKeyInfo;
    SaveBack();
}

void TuiActionsClass::SaveBack() {
    TMACROKEYINFO* slot = OwningSlot();
    if (slot == nullptr) {
        FORGMacroKeyInfo = GetMacroKeyInfo();
        return;
    }
    *slot = GetMacroKeyInfo();
    FORGMacroKeyInfo = *slot;
}

void TuiActionsClass::InsertAction(const TMACROKEY& AAction, int32_t AIndex) {
    if (IsFull() || !IsValidIndex(AIndex)) {
        return;
    }
    FActionsList.insert(FActionsList.begin() + AIndex, AAction);
    if (AIndex == FActionsIndex) {
        FActionsIndex = AIndex + 1; // the selection stays on the action it was on
    }
    SaveBack();
}

void TuiActionsClass::InsertActionAfter(const TMACROKEY& AAction, int32_t AIndex) {
    if (IsFull()) {
        return;
    }
    if (IsValidIndex(AIndex)) {
        FActionsList.insert(FActionsList.begin() + AIndex + 1, AAction);
        FActionsIndex = AIndex + 1;
    } else if (AIndex == GetCount()) {
        FActionsList.push_back(AAction);
        FActionsIndex = GetCount() - 1;
    } else {
        return;
    }
    SaveBack();
}

void TuiActionsClass::DeleteAction(int32_t AIndex) {
    if (IsEmpty() || !IsValidIndex(AIndex)) {
        return;
    }
    FActionsList.erase(FActionsList.begin() + AIndex);
    if (FActionsIndex >= GetCount()) {
        FActionsIndex = GetCount() - 1;
    }
    SaveBack();
}

void TuiActionsClass::MoveUpAction(int32_t AIndex) {
    if (AIndex == 0 || !IsValidIndex(AIndex)) {
        return;
    }
    std::swap(FActionsList[AIndex], FActionsList[AIndex - 1]);
    if (AIndex == FActionsIndex) {
        FActionsIndex = AIndex - 1;
    }
    SaveBack();
}

void TuiActionsClass::MoveDownAction(int32_t AIndex) {
    if (AIndex == GetCount() - 1 || !IsValidIndex(AIndex)) {
        return;
    }
    std::swap(FActionsList[AIndex], FActionsList[AIndex + 1]);
    if (AIndex == FActionsIndex) {
        FActionsIndex = AIndex + 1;
    }
    SaveBack();
}

void TuiActionsClass::CopyAction(int32_t AIndex) {
    if (IsEmpty() || !IsValidIndex(AIndex)) {
        return;
    }
    FSavedActionsList.assign(1, FActionsList[AIndex]);
    FCutOperationFlag = false;
    SaveBack();
}

void TuiActionsClass::CutAction(int32_t AIndex) {
    if (IsEmpty() || !IsValidIndex(AIndex)) {
        return;
    }
    FSavedActionsList.assign(1, FActionsList[AIndex]);
    DeleteAction(AIndex);
    FCutOperationFlag = true;
}

void TuiActionsClass::PasteAction(int32_t AIndex) {
    if (FSavedActionsList.empty()) {
        return;
    }
    const int32_t countBefore = GetCount();
    if (IsEmpty()) {
        // Cutting the only action and pasting it back must not lose it: an empty macro
        // takes the pasted action as its first one.
        InsertActionAfter(FSavedActionsList.front(), 0);
    } else {
        InsertAction(FSavedActionsList.front(), AIndex);
    }
    const bool inserted = GetCount() > countBefore;
    // A cut action is pasted once; it stays on the clipboard while no paste took it.
    if (FCutOperationFlag && inserted) {
        FSavedActionsList.clear();
        FCutOperationFlag = false;
    }
}

int32_t TuiActionsClass::GetDelayValue(int32_t AIndex) const {
    if (!IsValidIndex(AIndex)) {
        return 0;
    }
    return FActionsList[AIndex].delayMs();
}

void TuiActionsClass::SetDelayValue(int32_t AIndex, int32_t ADelay) {
    if (!IsValidIndex(AIndex)) {
        return;
    }
    FActionsList[AIndex].DELAY_L = static_cast<uint8_t>(ADelay & 0xFF);
    FActionsList[AIndex].DELAY_H = static_cast<uint8_t>((ADelay >> 8) & 0xFF);
    SaveBack();
}

void TuiActionsClass::CheckErrors() {
    const int32_t errors = CountMacroPairingErrors(FActionsList);
    // The mark goes straight into the list slot; the editor's own copy of the record is
    // left as it was.
    if (TMACROKEYINFO* slot = OwningSlot()) {
        slot->HaveErrors = errors > 0 ? 1 : 0;
        slot->ErrorCount = errors > 0 ? errors : 0;
    }
}

void TuiActionsClass::RemoveErrors() {
    MacroPairingState state = WalkMacroPairs(FActionsList);
    for (const uint16_t code : state.keyOrder) {
        if (!state.pressed.test(code)) {
            continue;
        }
        // The last press of a key that is never released goes; earlier presses stay.
        for (auto it = FActionsList.rbegin(); it != FActionsList.rend(); ++it) {
            if (IsPairedAction(*it) && it->actionKeyCode() == code &&
                it->nKeyState == KEY_STATE_DOWN) {
                FActionsList.erase(std::next(it).base());
                break;
            }
        }
        state.pressed.reset(code);
    }
    // The selection is left where it was, possibly past the end; every index operation
    // ignores it there.
    TMACROKEYINFO repaired = GetMacroKeyInfo();
    repaired.HaveErrors = 0;
    repaired.ErrorCount = 0;
    if (TMACROKEYINFO* slot = OwningSlot()) {
        *slot = repaired;
    }
    FORGMacroKeyInfo = repaired;
}

} // namespace zrv
