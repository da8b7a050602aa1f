// What the pages ask of the window beyond the profile: the mouse writes that happen at once,
// the desktop's double-click time, the modal dialogs and the assignment menu's macro set.
// The window fills it once its device and dialogs exist; an empty function does nothing
// (the pages' tests leave out what they do not use).
#pragma once

#include "common/ProfileRecords.h"
#include "config_app/pages/buttons/ButtonAssignment.h"

#include <functional>

namespace zrv {

class TuiMacroSetClass;
class TuiMenuEx;

struct PageServices {
    // The current profile's DPI table, the notify command and the reload message.
    std::function<void(const TMouseProfileInfo& profile)> writeDpiNow;
    // The current profile's LED block, the notify command and the reload message.
    std::function<void(const TLEDCONFIG& led)> writeLedNow;
    // The LED preview command; the record's colours are already inverted.
    std::function<void(const TLEDCONFIG& invertedLed)> sendLedPreview;
    std::function<void(uint8_t value)> sendSensorLift;
    std::function<void(int milliseconds)> setDoubleClickTime;
    AssignmentDialogs dialogs;
    TuiMacroSetClass* macroSet = nullptr;
    TuiMenuEx* assignmentMenu = nullptr;
    int* currentMacro = nullptr;   // the window's FCurrentMacro
    int* selectedButton = nullptr; // the window's FSelectedButtonIndex
};

} // namespace zrv
