// The monitor's own profile switch, for the profiles per application: it goes the way a
// switch on the mouse goes.
#include "monitor_app/TZRVMONMAIN.h"

#include "common/DebugLog.h"
#include "common/Messages.h"
#include "device/DeviceFailure.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceWriter.h"
#include "device/TuiHIDData.h"
#include "monitor_app/MemoryTrim.h"
#include "monitor_app/MonitorDeviceLink.h"
#include "monitor_app/notifications/MouseChangeNotices.h"
#include "platform/MessageBus.h"
#include "profiles/TDM.h"

namespace zrv {

void TZRVMONMAIN::SwitchProfileForApplication(int profileIndex) {
    if (!TDM::IsProfileIndexInRange(profileIndex) || profileIndex == mouseProfile_)
        return;
    DebugLog("monitor: profile %d for the active window", profileIndex + 1);
    mouseProfile_ = profileIndex;
    notices_->SetMouseProfile(profileIndex);
    FDM.SaveActiveProfileId(profileIndex);
    if (bus_.isRunning(ConfigWindowClass)) {
        bus_.send(ConfigWindowClass, MSG_CFG_SELECT_PROFILE, profileIndex, 0);
        return;
    }
    FDM.SwitchToProfile(profileIndex);
    FDM.SaveBackAllProfileSettingInfo();
    ReleaseUnusedMemory(FDM); // the switch read the profile's stream back from the store
    if (!deviceLink_)
        return;
    // A mouse that is gone or silent gets no second command to wait for.
    TuiHIDData& hid = deviceLink_->Hid();
    if (!EndsDeviceSequence(WriteActiveProfile(hid, profileIndex)))
        SendNotify(hid, static_cast<uint8_t>(profileIndex));
}

} // namespace zrv
