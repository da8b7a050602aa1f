// Loading the hook library, and where no global hook can run: the message for a missing
// file, a library without the entry points, no X server, a Wayland session.
#include "common/ProgramFolder.h"
#include "input/TuiHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zrv {
namespace {

TEST(HookLibrary, MissingFileGivesTheMessageOnceAndTheWindowCaptures) {
    TuiHook hook("/nonexistent/libuiHook.so");
    EXPECT_FALSE(hook.DLLLoaded());
    EXPECT_EQ(hook.TakeLibraryMessage(), "libuiHook.so can not be found!");
    EXPECT_EQ(hook.TakeLibraryMessage(), "");
    hook.RecordKeyboardSingleKey();
    EXPECT_EQ(hook.ActiveSource(), TKeySource::Window);
    EXPECT_EQ(hook.HookEventFd(), -1);
}

TEST(HookLibrary, LibraryWithoutTheEntryPointsIsUnusableWithoutAMessage) {
    TuiHook hook(ZRV_INCOMPLETE_HOOK_LIBRARY);
    EXPECT_FALSE(hook.DLLLoaded());
    EXPECT_EQ(hook.TakeLibraryMessage(), "");
    hook.RecordKeyboardComboKey();
    EXPECT_EQ(hook.ActiveSource(), TKeySource::Window);
}

TEST(HookLibrary, TheLibraryIsLookedForInThePrivateLibraryFolder) {
    // The build tree: beside the executable (the installed layout: test_install).
    EXPECT_EQ(HookLibraryFile(), ExecutableFolder() / "libuiHook.so");
}

TEST(HookLibrary, EntryPointsAreHarmlessWithoutAHook) {
    THookLibrary library;
    ASSERT_EQ(library.Load(ZRV_BIN_DIR "/libuiHook.so"), THookLibrary::TLoadResult::Loaded);
    ASSERT_TRUE(library.CanDeliverEvents());
    library.DisableKeyboardHook();
    library.DisableKeyboardHook();
    library.DisableMouseHook();
    EXPECT_EQ(library.KeyboardHookFd(), -1);
    EXPECT_EQ(library.DispatchKeyboardHook(), -1);
    EXPECT_EQ(library.GetKeyboardHookKeyState(0xA2), 0);
    // No mouse events are observed: the mouse hook reports that it does not run.
    EXPECT_EQ(library.EnableMouseHook(
                  [](void*, int32_t, uint32_t, const TKBDLLHOOKSTRUCT*, uint8_t*) {}, nullptr, 0),
              0);
}

struct Environment {
    const char* name;
    std::optional<std::string> display;
    std::optional<std::string> waylandDisplay;
    std::optional<std::string> sessionType;
};

void PrintTo(const Environment& environment, std::ostream* out) {
    *out << environment.name;
}

void SetOrUnset(const char* variable, const std::optional<std::string>& value) {
    if (value)
        setenv(variable, value->c_str(), 1);
    else
        unsetenv(variable);
}

class NoGlobalHook : public ::testing::TestWithParam<Environment> {};

TEST_P(NoGlobalHook, CaptureTakesTheWindowsKeys) {
    const Environment& environment = GetParam();
    SetOrUnset("DISPLAY", environment.display);
    SetOrUnset("WAYLAND_DISPLAY", environment.waylandDisplay);
    SetOrUnset("XDG_SESSION_TYPE", environment.sessionType);
    TuiHook hook(ZRV_BIN_DIR "/libuiHook.so");
    ASSERT_TRUE(hook.DLLLoaded());
    EXPECT_EQ(hook.TakeLibraryMessage(), "");
    std::string text;
    hook.OnRecordKeyboardComboKey = [&](int32_t, int32_t, int32_t, int32_t, int32_t,
                                        const std::string& combo) { text = combo; };
    hook.RecordKeyboardComboKey();
    ASSERT_EQ(hook.ActiveSource(), TKeySource::Window);
    EXPECT_EQ(hook.HookEventFd(), -1);

    TWindowKeyEvent ctrl{TVirtualKey{0xA3, 1}, 97, false, 1000, ComboModifierCtrl};
    TWindowKeyEvent c{TVirtualKey{0x43, 0}, 46, false, 1200, ComboModifierCtrl};
    EXPECT_FALSE(hook.FeedWindowKeyEvent(ctrl));
    EXPECT_TRUE(hook.FeedWindowKeyEvent(c));
    EXPECT_EQ(text, "Ctrl+C");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, NoGlobalHook,
    ::testing::Values(Environment{"NoXServer", std::nullopt, std::nullopt, std::nullopt},
                      Environment{"UnreachableXServer", ":999", std::nullopt, std::nullopt},
                      Environment{"WaylandDisplay", ":0", "wayland-0", std::nullopt},
                      Environment{"WaylandSessionType", ":0", std::nullopt, "wayland"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowKeys, ModifierHeldBeforeTheWindowHadTheFocusCounts) {
    TuiHook hook("/nonexistent/libuiHook.so");
    std::string text;
    hook.OnRecordKeyboardComboKey = [&](int32_t, int32_t, int32_t, int32_t, int32_t,
                                        const std::string& combo) { text = combo; };
    hook.RecordKeyboardComboKey();
    hook.FeedWindowKeyEvent(
        TWindowKeyEvent{TVirtualKey{0x43, 0}, 46, false, 1000, ComboModifierAlt});
    EXPECT_EQ(text, "Alt+C");
}

TEST(WindowKeys, WindowEventsAreIgnoredWithoutACapture) {
    TuiHook hook("/nonexistent/libuiHook.so");
    EXPECT_FALSE(hook.FeedWindowKeyEvent(TWindowKeyEvent{TVirtualKey{0x43, 0}, 46, false, 1, 0}));
}

struct ScanCodeCase {
    uint32_t nativeScanCode;
    bool numLock;
    std::optional<TVirtualKey> key;
};

TEST(WindowKeys, NativeScanCodesAreXKeyCodes) {
    const ScanCodeCase cases[] = {
        {105, true, TVirtualKey{0xA3, 1}}, // Right Ctrl
        {104, true, TVirtualKey{0x0D, 1}}, // keypad Enter
        {36, true, TVirtualKey{0x0D, 0}},  // Enter
        {87, true, TVirtualKey{0x61, 0}},  // keypad 1 with Num Lock
        {87, false, TVirtualKey{0x23, 0}}, // keypad 1 without: End
        {0, true, std::nullopt},           {7, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nativeScanCode);
        EXPECT_EQ(VirtualKeyOfNativeScanCode(c.nativeScanCode, c.numLock), c.key);
    }
}

} // namespace
} // namespace zrv
