// The capture dialogs and the macro manager on a private Xvfb with the real hook library:
// keys typed through the XTEST extension anywhere on the desktop reach them, and a second
// X client loses the keys while the macro recorder swallows them and gets them back after
// the window closes.
#include "DialogTestSupport.h"

#include "../hook/XvfbServer.h"

#include "config_app/dialogs/ComboDialog.h"
#include "config_app/dialogs/MacroManagerWindow.h"
#include "config_app/dialogs/SingleKeyDialog.h"
#include "config_app/widgets/SkinCheck.h"
#include "macros/TuiMacroSetClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

// Last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef KeyPress
#undef KeyRelease

// Qt's X11 platform opens a D-Bus connection whose library keeps one buffer for the life of
// the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace zrv {
namespace {

// Shared by all tests of the program: StartApplication fills both on first use, and X11Environment
// frees them after the last test.
zrvtest::XvfbServer* Server = nullptr;
QApplication* Application = nullptr;

class X11Environment : public ::testing::Environment {
public:
    void TearDown() override {
        // The application goes first, since it still holds a connection to the server.
        delete Application;
        Application = nullptr;
        delete Server;
        Server = nullptr;
    }
};
// Runs during static initialization, so the environment is known before the tests start.
// GoogleTest takes ownership of the object.
[[maybe_unused]] const auto* const Registered =
    ::testing::AddGlobalTestEnvironment(new X11Environment);

bool StartApplication() {
    if (Application != nullptr)
        return true;
    Server = new zrvtest::XvfbServer;
    if (Server->display().empty())
        return false;
    // The environment has to be complete before QApplication is constructed, because Qt picks its
    // platform and display there.
    setenv("DISPLAY", Server->display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
    qputenv("QT_QPA_PLATFORM", "xcb");
    // QApplication keeps referring to argc and argv for as long as it lives, so they must outlast
    // this function.
    static int argc = 1;
    static char name[] = "test_dialogs_x11";
    static char* argv[] = {name, nullptr};
    Application = new QApplication(argc, argv);
    return true;
}

// Runs the event loop until `done` holds or 5 s pass.
bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Types through an X connection of its own, separate from the one Qt uses, so the keys come from
// outside the application.
class DialogsX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartApplication()) << "Xvfb did not start";
        typist_ = XOpenDisplay(Server->display().c_str());
        ASSERT_NE(typist_, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after SetUp failed an assertion, when the connection may be null.
        if (typist_ != nullptr)
            XCloseDisplay(typist_);
    }
    void Key(KeySym symbol, bool press) {
        XTestFakeKeyEvent(typist_, XKeysymToKeycode(typist_, symbol), press ? True : False, 0);
        // Makes the server process the fake key before the next step. The dialog has not
        // necessarily handled it by then, which is why the tests wait with PumpUntil.
        XSync(typist_, False);
    }
    void Tap(KeySym symbol) {
        Key(symbol, true);
        Key(symbol, false);
    }
    Display* typist_ = nullptr;
};

QString BoxText(QDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QLineEdit*>(QLatin1String(name));
    // A missing box reads as empty text, so a wait for a key name times out and fails instead of
    // crashing.
    return box != nullptr ? box->text() : QString();
}

TEST_F(DialogsX11, SingleKeyCapturesRightCtrlAndKeypadEnterAsExtendedKeys) {
    const struct {
        KeySym symbol;
        const char* text;
        uint16_t key;
    } cases[] = {{XK_Control_R, "R CTRL", 0xA3}, {XK_KP_Enter, "ENTER", 0x0D}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TSINGLEKEYINFO info{};
        // A start value unlike both expected keys, so the checks below pass only if the capture
        // replaced it.
        info.nKeyValue1 = 0x5A;
        zrvtest::WhenShown(QStringLiteral("FrmSingleKey"), [&](QDialog& dialog) {
            Tap(c.symbol);
            EXPECT_TRUE(PumpUntil([&] { return BoxText(dialog, "TextSingle") == c.text; }))
                << BoxText(dialog, "TextSingle").toStdString();
            zrvtest::ClickButton(dialog, "BTNOK");
        });
        EXPECT_EQ(ShowSingleKeyDialog(info), 1);
        EXPECT_EQ(info.nKeyValue1, c.key);
        EXPECT_EQ(info.nKey1Extended, 1);
    }
}

TEST_F(DialogsX11, ComboBuildsCtrlAltC) {
    TCOMBOKEYINFO info{};
    zrvtest::WhenShown(QStringLiteral("FrmCombo"), [&](QDialog& dialog) {
        // Both modifiers stay down around the tap of C, so the dialog sees a chord and not three
        // separate keys.
        Key(XK_Control_L, true);
        Key(XK_Alt_L, true);
        Tap(XK_c);
        Key(XK_Alt_L, false);
        Key(XK_Control_L, false);
        // The captured text puts Ctrl first, while ComboOpeningText spells the same modifier value
        // 3 as Alt+Ctrl.
        EXPECT_TRUE(PumpUntil([&] { return BoxText(dialog, "TextCombo") == "Ctrl+Alt+C"; }))
            << BoxText(dialog, "TextCombo").toStdString();
        zrvtest::ClickButton(dialog, "BtnOK");
    });
    EXPECT_EQ(ShowComboDialog(info), 1);
    EXPECT_EQ(info.nKeyValue1, 0x43);
    EXPECT_EQ(info.nModifier, 3);
}

// A client with a focused window that counts the key presses it receives.
class KeyReceiver {
public:
    explicit KeyReceiver(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        XEvent event;
        // X refuses the focus to a window that is not viewable yet, so this waits for MapNotify;
        // StructureNotifyMask above is what makes that event arrive.
        do {
            XNextEvent(display_, &event);
        } while (event.type != MapNotify);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ~KeyReceiver() { XCloseDisplay(display_); }
    int TakePresses() {
        // Brings the events the server has already produced into the local queue, so the count
        // does not miss a key still on its way. Reading empties the queue, and the next call
        // counts from zero.
        XSync(display_, False);
        int presses = 0;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // Written as a number because the KeyPress macro is undefined after the X headers,
            // where it would clash with Qt's name.
            presses += event.type == 2 /* KeyPress */ ? 1 : 0;
        }
        return presses;
    }

private:
    Display* display_;
    Window window_ = 0;
};

TEST_F(DialogsX11, MacroRecordingOfTypedKeysSwallowsThemUntilTheWindowCloses) {
    namespace fs = std::filesystem;
    // The process id keeps runs that go on at the same time from sharing a database.
    const fs::path database =
        fs::temp_directory_path() / ("zrv-dialogs-x11-" + std::to_string(getpid()) + ".MSDB");
    TuiMacroSetClass macros;
    macros.OpenDefaultMacroSet(database.string());
    KeyReceiver receiver(Server->display());
    {
        // The inner scope destroys the window before the tap of C below, which needs the hook
        // released.
        TFrmMacro window(macros);
        window.BtnAutoDelay->setChecked(true);
        window.StartRecording(false);
        ASSERT_EQ(window.uiHook1.ActiveSource(), TKeySource::GlobalHook);
        // Throws away presses queued earlier, so the later zero speaks for the recording alone.
        receiver.TakePresses();
        Key(XK_a, true);
        // Holding A for 40 ms must show up as a delay row. A sleep can last longer than asked, so
        // the check below sets just a lower bound.
        usleep(40000);
        Key(XK_a, false);
        Tap(XK_b);
        // Five rows are the least possible: D A, a delay, U A, D B, U B. Further delay rows may
        // come between the last ones, so B is looked up by content and not by a fixed index.
        EXPECT_TRUE(PumpUntil([&] { return window.ListBoxMacroKey->topLevelItemCount() >= 5; }));
        EXPECT_EQ(receiver.TakePresses(), 0); // swallowed while recording
        window.StopRecording();
        const QStringList rows = window.ActionRowTexts();
        ASSERT_GE(rows.size(), 5);
        EXPECT_EQ(rows[0], QStringLiteral("D A"));
        EXPECT_TRUE(rows[1].endsWith(QStringLiteral(" ms")));
        EXPECT_GE(rows[1].section(QLatin1Char(' '), 0, 0).toInt(), 40);
        EXPECT_EQ(rows[2], QStringLiteral("U A"));
        EXPECT_TRUE(rows.contains(QStringLiteral("D B")));
        EXPECT_EQ(rows.last(), QStringLiteral("U B"));
    }
    Tap(XK_c);
    EXPECT_EQ(receiver.TakePresses(), 1); // the desktop has its keys back
    fs::remove(database);
}

} // namespace
} // namespace zrv
