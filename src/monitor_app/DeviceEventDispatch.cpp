#include "monitor_app/DeviceEventDispatch.h"

#include "common/FunctionTable.h"

namespace zrv {

MonitorAction DispatchDeviceEvent(int code, const TMouseProfileInfo& currentProfile) {
    if (code >= 0 && code < ProfileButtonSlots) {
        const TBUTTONFUNCINFO& entry = currentProfile.ConfigInfo.ButtonFuncInfo[code];
        if (entry.FunctionRowIndex == MicrophoneMuteRow &&
            entry.FunctionClass == FunctionClassHostNotify)
            return {MonitorAction::MicrophoneMute};
        return {};
    }
    if (code >= FirstProfileEventCode && code <= LastProfileEventCode)
        return {MonitorAction::SelectProfile, code - FirstProfileEventCode};
    return {};
}

} // namespace zrv
