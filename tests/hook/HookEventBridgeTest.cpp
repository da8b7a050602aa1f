// A TuiHook in a Qt window on the offscreen platform, where no global hook runs: the keys
// sent to the window or any of its widgets feed the capture once each, and a capture that
// swallows keeps them from the widgets.
#include "input/TuiHookQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace zrv {
namespace {

QApplication* TheApplication = nullptr;

// The application ends with the test run, before the program's exit handlers tear down
// Qt's own globals.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete TheApplication;
        TheApplication = nullptr;
    }
};
[[maybe_unused]] const auto* const Registered =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

QApplication& Application() {
    if (TheApplication == nullptr) {
        static int argc = 1;
        static char name[] = "test_hook_bridge";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        TheApplication = new QApplication(argc, argv);
    }
    return *TheApplication;
}

struct CapturingWindow {
    CapturingWindow() : hook("/nonexistent/libuiHook.so") {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        plain = new QWidget(&window);
        plain->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(edit);
        layout->addWidget(plain);
        bridge = new HookEventBridge(hook, &window);
        window.show();
    }
    QApplication& application = Application();
    QWidget window;
    QLineEdit* edit;
    QWidget* plain; // ignores keys, so they climb to the window
    TuiHook hook;
    HookEventBridge* bridge;
};

TEST(HookEventBridge, SingleKeyCountsEachEventOnceAndLetsItThrough) {
    CapturingWindow w;
    std::vector<std::pair<int32_t, int32_t>> keys;
    w.hook.OnRecordKeyboardSingleKey = [&](int32_t key, uint32_t, int32_t state, int32_t,
                                           const std::string&,
                                           bool&) { keys.emplace_back(key, state); };
    w.hook.RecordKeyboardSingleKey();
    ASSERT_EQ(w.hook.ActiveSource(), TKeySource::Window);

    QTest::keyClick(w.plain, Qt::Key_F5);
    QTest::keyClick(w.edit, Qt::Key_A);
    EXPECT_EQ(keys, (std::vector<std::pair<int32_t, int32_t>>{
                        {0x74, 1}, {0x74, 0}, {0x41, 1}, {0x41, 0}}));
    EXPECT_EQ(w.edit->text(), "a");
}

// A key event at the given time, as the window system delivers it.
void SendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text, quint64 time) {
    QKeyEvent event(type, key, modifiers, text);
    event.setTimestamp(time);
    QApplication::sendEvent(widget, &event);
}

void Tap(QWidget* widget, int key, const QString& text, quint64 time) {
    SendKey(widget, QEvent::KeyPress, key, Qt::NoModifier, text, time);
    SendKey(widget, QEvent::KeyRelease, key, Qt::NoModifier, text, time + 5);
}

TEST(HookEventBridge, ComboSwallowsTheKeysItCaptures) {
    CapturingWindow w;
    std::vector<std::string> texts;
    w.hook.OnRecordKeyboardComboKey = [&](int32_t, int32_t, int32_t, int32_t, int32_t,
                                          const std::string& combo) { texts.push_back(combo); };
    w.hook.RecordKeyboardComboKey();
    SendKey(w.edit, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, "", 1000);
    Tap(w.edit, Qt::Key_C, "c", 1200);
    SendKey(w.edit, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, "", 1300);
    // The window's own event times: within 100 ms a second key joins.
    Tap(w.edit, Qt::Key_X, "x", 5000);
    Tap(w.edit, Qt::Key_Y, "y", 5050);
    Tap(w.edit, Qt::Key_Z, "z", 5200);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ctrl+C", "X", "X+Y", "Z"}));
    EXPECT_EQ(w.edit->text(), "");
}

TEST(HookEventBridge, KeysOfOtherWindowsAndAfterTheCaptureAreNotFed) {
    CapturingWindow w;
    QLineEdit other;
    other.show();
    int reports = 0;
    w.hook.OnRecordKeyboardComboKey = [&](int32_t, int32_t, int32_t, int32_t, int32_t,
                                          const std::string&) { ++reports; };
    w.hook.RecordKeyboardComboKey();
    QTest::keyClick(&other, Qt::Key_B);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(other.text(), "b");
    w.hook.StopRecordKeyboardComboKey();
    QTest::keyClick(w.edit, Qt::Key_B);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(w.edit->text(), "b");
}

TEST(HookEventBridge, QtKeysWithoutScanCodesMapToVirtualKeys) {
    Application();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        uint16_t vk;
        uint8_t extended;
    };
    const Case cases[] = {
        {Qt::Key_Q, Qt::NoModifier, 0x51, 0},         {Qt::Key_7, Qt::NoModifier, 0x37, 0},
        {Qt::Key_7, Qt::KeypadModifier, 0x67, 0},     {Qt::Key_F12, Qt::NoModifier, 0x7B, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D, 1}, {Qt::Key_Return, Qt::NoModifier, 0x0D, 0},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E, 1},    {Qt::Key_Control, Qt::NoModifier, 0xA2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        const auto key = VirtualKeyOfQtKeyEvent(event);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, (TVirtualKey{c.vk, c.extended}));
    }
}

} // namespace
} // namespace zrv
