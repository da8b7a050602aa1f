// Which device events the monitor acts on.
#include "monitor_app/DeviceEventDispatch.h"
#include "common/FunctionTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace zrv {
namespace {

// make_unique value-initialises the profile and only the entry of the given button is filled in.
// An event for another button therefore meets an entry that no test has set.
std::unique_ptr<TMouseProfileInfo> ProfileWithButton(int button, uint16_t row, uint8_t kind) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    TBUTTONFUNCINFO& entry = profile->ConfigInfo.ButtonFuncInfo[button];
    entry.FunctionRowIndex = row;
    entry.FunctionClass = kind;
    return profile;
}

// A button event's code is the index of its entry in ButtonFuncInfo. With the mute on button 4,
// code 4 mutes and code 5 does not. Row and class must both match, so the mute row with
// FunctionClassBasic gives no action.
TEST(DeviceEventDispatchTest, OnlyTheMicrophoneMuteEntryMutes) {
    const MonitorAction mute{MonitorAction::MicrophoneMute};
    const MonitorAction none{};
    struct Case {
        int button;
        uint16_t row;
        uint8_t kind;
        int code;
        MonitorAction expected;
    };
    const Case cases[] = {
        {4, MicrophoneMuteRow, FunctionClassHostNotify, 4, mute},
        {18, MicrophoneMuteRow, FunctionClassHostNotify, 18, mute},
        {4, MicrophoneMuteRow, FunctionClassHostNotify, 5, none}, // another button
        {4, MicrophoneMuteRow, FunctionClassBasic, 4, none},      // row number alone
        {4, 28, FunctionClassConsumer, 4, none},                  // "MAIL"
        {4, 0, FunctionClassBasic, 4, none},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "button " << test.button << " row " << test.row
                                        << " class " << int(test.kind) << " code " << test.code);
        const auto profile = ProfileWithButton(test.button, test.row, test.kind);
        EXPECT_EQ(DispatchDeviceEvent(test.code, *profile), test.expected);
    }
}

// Codes 21 to 25 stand for profiles 0 to 4, whatever the buttons are set to.
TEST(DeviceEventDispatchTest, ProfileCodesSelectTheirProfileAndOtherCodesDoNothing) {
    const auto profile = ProfileWithButton(4, MicrophoneMuteRow, FunctionClassHostNotify);
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(DispatchDeviceEvent(21 + index, *profile),
                  (MonitorAction{MonitorAction::SelectProfile, index}));
    // 19, 20 and 26 lie just outside the profile codes. -1 and 100000 must be turned away before a
    // code is used as an array index.
    for (const int code : {-1, 19, 20, 26, 255, 100000})
        EXPECT_EQ(DispatchDeviceEvent(code, *profile), MonitorAction{}) << code;
}

} // namespace
} // namespace zrv
