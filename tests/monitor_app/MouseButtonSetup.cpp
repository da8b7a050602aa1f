/*
 * Fills single entries of a profile's button table in place; the caller must pass an index that is
 * valid for ButtonFuncInfo.
 */
#include "MouseButtonSetup.h"

#include "common/FunctionTable.h"
#include "input/PredefinedKeys.h"

#include <algorithm>

namespace zrvtest {

void AssignMicrophoneMute(zrv::TMOUSECONFIGINFO& config, int button) {
    zrv::TBUTTONFUNCINFO& mute = config.ButtonFuncInfo[button];
    mute.FunctionRowIndex = zrv::MicrophoneMuteRow;
    mute.FunctionClass = zrv::FunctionClassHostNotify;
    mute.FunctionCode = zrv::FunctionCodeHostNotify;
    mute.MenuItemID = zrv::MicrophoneMuteMenuID;
    const auto mask = zrv::GetNotifyMask(button);
    std::copy(mask.begin(), mask.end(), mute.NotifyMask);
}

// Writes only the class and the code, so the row index, menu ID and notify mask keep whatever the
// entry held before.
void AssignBasicFunction(zrv::TMOUSECONFIGINFO& config, int button, int32_t code) {
    config.ButtonFuncInfo[button].FunctionClass = zrv::FunctionClassBasic;
    config.ButtonFuncInfo[button].FunctionCode = code;
}

} // namespace zrvtest
