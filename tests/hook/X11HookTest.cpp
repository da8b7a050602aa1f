// TuiHook with the real libuiHook.so under a private Xvfb: keys typed through the XTEST
// extension reach the capture modes from the whole desktop, and a second X client with the
// focus loses the keys while a capture swallows them and gets them back afterwards.
#include "XvfbServer.h"

#include "input/TuiHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

// Last: its macros (None, Status, ...) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None // the X macro; the tests name TKeySource::None

namespace zrv {
namespace {

// A client with a focused window that counts the keys it receives.
class KeyReceiver {
public:
    explicit KeyReceiver(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        if (display_ == nullptr)
            return;
        window_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        XEvent event;
        do {
            XNextEvent(display_, &event);
        } while (event.type != MapNotify);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ~KeyReceiver() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    // The key codes pressed in the window since the last call.
    std::vector<unsigned> TakePresses() {
        XSync(display_, False);
        std::vector<unsigned> presses;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == KeyPress)
                presses.push_back(event.xkey.keycode);
        }
        return presses;
    }

private:
    Display* display_;
    Window window_ = 0;
};

class X11Hook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(xvfb_.display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", xvfb_.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        typist_ = XOpenDisplay(xvfb_.display().c_str());
        ASSERT_NE(typist_, nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(typist_, &event, &error, &major, &minor));
        receiver_ = std::make_unique<KeyReceiver>(xvfb_.display());
        ASSERT_TRUE(receiver_->ok());
    }
    void TearDown() override {
        receiver_.reset();
        if (typist_ != nullptr)
            XCloseDisplay(typist_);
    }

    unsigned Keycode(KeySym symbol) { return XKeysymToKeycode(typist_, symbol); }

    void Key(KeySym symbol, bool press) {
        XTestFakeKeyEvent(typist_, Keycode(symbol), press ? True : False, 0);
        XSync(typist_, False);
    }
    void Tap(KeySym symbol) {
        Key(symbol, true);
        Key(symbol, false);
    }

    // Dispatches the hook's events until `done` holds; false when nothing more arrives.
    bool PumpUntil(TuiHook& hook, const std::function<bool()>& done) {
        for (;;) {
            hook.DispatchHookEvents();
            if (done())
                return true;
            const int fd = hook.HookEventFd();
            if (fd < 0)
                return false;
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 5000) <= 0)
                return false;
        }
    }

    zrvtest::XvfbServer xvfb_;
    Display* typist_ = nullptr;
    std::unique_ptr<KeyReceiver> receiver_;
};

const char* const LibraryFile = ZRV_BIN_DIR "/libuiHook.so";

TEST_F(X11Hook, SingleKeyGetsRightCtrlAndKeypadEnterAsExtendedKeysAndLetsThemThrough) {
    TuiHook hook(LibraryFile);
    ASSERT_TRUE(hook.DLLLoaded());
    std::vector<std::string> keys;
    hook.OnRecordKeyboardSingleKey = [&](int32_t key, uint32_t, int32_t state, int32_t extended,
                                         const std::string& name, bool&) {
        char text[64];
        std::snprintf(text, sizeof text, "%02X %s%s %s", key, state ? "down" : "up",
                      extended ? " ext" : "", name.c_str());
        keys.push_back(text);
    };
    hook.RecordKeyboardSingleKey();
    ASSERT_EQ(hook.ActiveSource(), TKeySource::GlobalHook);

    Tap(XK_Control_R);
    Tap(XK_KP_Enter);
    ASSERT_TRUE(PumpUntil(hook, [&] { return keys.size() >= 4; }));
    EXPECT_EQ(keys, (std::vector<std::string>{"A3 down ext R CTRL", "A3 up ext R CTRL",
                                              "0D down ext ENTER", "0D up ext ENTER"}));
    // The single key capture swallows nothing.
    EXPECT_EQ(receiver_->TakePresses(),
              (std::vector<unsigned>{Keycode(XK_Control_R), Keycode(XK_KP_Enter)}));
    hook.StopRecordKeyboardSingleKey();
}

TEST_F(X11Hook, ComboBuildsCtrlAltCFromTheHeldModifiersAndSwallowsIt) {
    TuiHook hook(LibraryFile);
    std::vector<std::string> combos;
    TCOMBOKEY last{};
    hook.OnRecordKeyboardComboKey = [&](int32_t key1, int32_t ext1, int32_t key2, int32_t ext2,
                                        int32_t modifier, const std::string& text) {
        combos.push_back(text);
        last = TCOMBOKEY{uint16_t(key1), uint16_t(ext1), uint16_t(key2), uint16_t(ext2),
                         uint16_t(modifier)};
    };
    hook.RecordKeyboardComboKey();
    ASSERT_EQ(hook.ActiveSource(), TKeySource::GlobalHook);

    Key(XK_Control_L, true);
    Key(XK_Alt_L, true);
    Tap(XK_c);
    Key(XK_Alt_L, false);
    Key(XK_Control_L, false);
    ASSERT_TRUE(PumpUntil(hook, [&] { return !combos.empty(); }));
    EXPECT_EQ(combos, std::vector<std::string>{"Ctrl+Alt+C"});
    EXPECT_EQ(last.nKeyValue1, 0x43);
    EXPECT_EQ(last.nKeyValue2, 0);
    EXPECT_EQ(last.nModifier, ComboModifierCtrl | ComboModifierAlt);
    EXPECT_TRUE(receiver_->TakePresses().empty());

    hook.StopRecordKeyboardComboKey();
    Tap(XK_c);
    EXPECT_EQ(receiver_->TakePresses(), std::vector<unsigned>{Keycode(XK_c)});
}

TEST_F(X11Hook, ComboCountsAModifierHeldBeforeTheCaptureStarted) {
    Key(XK_Shift_R, true);
    TuiHook hook(LibraryFile);
    std::string text;
    hook.OnRecordKeyboardComboKey = [&](int32_t, int32_t, int32_t, int32_t, int32_t,
                                        const std::string& combo) { text = combo; };
    hook.RecordKeyboardComboKey();
    Tap(XK_d);
    Key(XK_Shift_R, false);
    ASSERT_TRUE(PumpUntil(hook, [&] { return !text.empty(); }));
    EXPECT_EQ(text, "Shift+D");
}

TEST_F(X11Hook, MacroRecordingOfTypedKeysHasTheServersDelaysAndSwallowsTheKeys) {
    TuiHook hook(LibraryFile);
    std::vector<double> times;
    hook.OnRecordKeyboardMacroKeyEx = [&](int32_t, int32_t, int32_t, int32_t, double time, uint32_t,
                                          const std::string&, const std::string&,
                                          const TMacroKeyList&) { times.push_back(time); };
    TMacroKeyList recorded;
    hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) { recorded = list; };
    hook.RecordKeyboardMacroKeyEx();
    ASSERT_EQ(hook.ActiveSource(), TKeySource::GlobalHook);

    const int pauses[] = {30, 60, 20};
    Key(XK_a, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauses[0]));
    Key(XK_a, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauses[1]));
    Key(XK_b, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauses[2]));
    Key(XK_b, false);
    ASSERT_TRUE(PumpUntil(hook, [&] { return times.size() >= 4; }));
    EXPECT_TRUE(receiver_->TakePresses().empty());
    hook.StopRecordKeyboardMacroKeyEx();

    ASSERT_EQ(recorded.size(), 7u);
    const uint16_t keys[][2] = {{0x41, 1}, {0x41, 0}, {0x42, 1}, {0x42, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorded[2 * i].nKeyType, MacroHookEntryKey);
        EXPECT_EQ(recorded[2 * i].nKeyValue, keys[i][0]);
        EXPECT_EQ(recorded[2 * i].nKeyState, keys[i][1]);
        if (i == 3)
            break;
        // The delay is the server's time between the two events, at least the pause.
        const auto& delay = recorded[2 * i + 1];
        EXPECT_EQ(delay.nKeyType, MacroHookEntryDelay);
        EXPECT_EQ(delay.nKeyValue, times[i + 1] - times[i]);
        EXPECT_GE(delay.nKeyValue, pauses[i]);
    }
    // After the recording the keys reach the focused window again.
    Tap(XK_x);
    EXPECT_EQ(receiver_->TakePresses(), std::vector<unsigned>{Keycode(XK_x)});
}

TEST_F(X11Hook, PassingAnOrdinaryKeyGivesTheKeyboardBack) {
    TuiHook hook(LibraryFile);
    int seen = 0;
    // Swallow the first key only: the grab starts with it and ends at the next press passed.
    hook.OnRecordKeyboardSingleKey = [&](int32_t, uint32_t, int32_t, int32_t, const std::string&,
                                         bool& blocked) { blocked = seen++ == 0; };
    hook.RecordKeyboardSingleKey();
    Tap(XK_a);
    ASSERT_TRUE(PumpUntil(hook, [&] { return seen >= 2; }));
    Tap(XK_b);
    ASSERT_TRUE(PumpUntil(hook, [&] { return seen >= 4; }));
    Tap(XK_c);
    ASSERT_TRUE(PumpUntil(hook, [&] { return seen >= 6; }));
    // The first key went out before the grab could start; the second went to the grab.
    EXPECT_EQ(receiver_->TakePresses(), (std::vector<unsigned>{Keycode(XK_a), Keycode(XK_c)}));
    hook.StopRecordKeyboardSingleKey();
}

TEST_F(X11Hook, StoppingInsideAHandlerEndsTheEventsAndTheGrabAtOnce) {
    TuiHook hook(LibraryFile);
    std::vector<std::string> combos;
    hook.OnRecordKeyboardComboKey = [&](int32_t, int32_t, int32_t, int32_t, int32_t,
                                        const std::string& text) {
        combos.push_back(text);
        hook.StopRecordKeyboardComboKey();
    };
    hook.RecordKeyboardComboKey();
    const int fd = hook.HookEventFd();
    ASSERT_GE(fd, 0);
    // Both keys wait in the connection before the first is handled.
    Tap(XK_d);
    Tap(XK_e);
    pollfd ready{fd, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 5000), 1);
    hook.DispatchHookEvents();
    EXPECT_EQ(combos, std::vector<std::string>{"D"});
    EXPECT_EQ(hook.ActiveSource(), TKeySource::None);
    EXPECT_EQ(hook.HookEventFd(), -1);
    hook.DispatchHookEvents();
    EXPECT_EQ(combos.size(), 1u);
    Tap(XK_f);
    EXPECT_EQ(receiver_->TakePresses(), std::vector<unsigned>{Keycode(XK_f)});
}

TEST_F(X11Hook, EventsAreDispatchedOnlyOnTheThreadThatEnabledTheHook) {
    THookLibrary library;
    ASSERT_EQ(library.Load(LibraryFile), THookLibrary::TLoadResult::Loaded);
    int calls = 0;
    ASSERT_EQ(library.EnableKeyboardHook([](void* user, int32_t, uint32_t, const TKBDLLHOOKSTRUCT*,
                                            uint8_t*) { ++*static_cast<int*>(user); },
                                         &calls, 0),
              1);
    Tap(XK_a);
    int otherThread = 0;
    std::thread([&] { otherThread = library.DispatchKeyboardHook(); }).join();
    EXPECT_EQ(otherThread, -1);
    EXPECT_EQ(calls, 0);
    pollfd ready{library.KeyboardHookFd(), POLLIN, 0};
    while (calls < 2 && poll(&ready, 1, 5000) == 1)
        EXPECT_GE(library.DispatchKeyboardHook(), 0);
    EXPECT_EQ(calls, 2);
    library.DisableKeyboardHook();
    Tap(XK_a);
    EXPECT_EQ(library.DispatchKeyboardHook(), -1);
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace zrv
