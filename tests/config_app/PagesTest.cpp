// The three setting pages driven through their controls in the window, against the virtual
// mouse: what the controls store, what reaches the mouse at once and what Apply writes.
#include "MainWindowFixture.h"

#include "../config_dialogs/DialogTestSupport.h"

#include "config_app/dialogs/MessageDialogs.h"
#include "config_app/pages/buttons/ButtonsPage.h"
#include "config_app/pages/dpi_pointer/DpiPointerPage.h"
#include "config_app/pages/dpi_pointer/PointerPanel.h"
#include "config_app/pages/lighting/LightingPage.h"
#include "config_app/session/EditingSession.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinCheck.h"
#include "config_app/widgets/SkinTrackBar.h"
#include "device/DeviceMemoryMap.h"
#include "device/ProfileEncoder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using zrvtest::MainWindowFixture;

// Returns the whole log the virtual mouse has kept so far. Tests take its length before an action
// and later read only what was added after it.
std::string Log(zrv::testing::VirtualMouseProcess& mouse) {
    std::string output;
    mouse.Control({"log"}, &output);
    return output;
}

// The log lines from `from` on that start with one of the watched commands.
std::vector<std::string> LogLines(zrv::testing::VirtualMouseProcess& mouse, size_t from) {
    // `from` is a log length taken earlier, so the text before it is skipped. It must not exceed
    // the present length, because substr throws past the end.
    std::istringstream in(Log(mouse).substr(from));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test. Other log lines are dropped, so callers can index the result by order of writes.
        if (line.rfind("write", 0) == 0 || line.rfind("notify", 0) == 0 ||
            line.rfind("led-preview", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Reads `length` bytes of the mouse's memory at `address` as text, in the form Hex produces, so
// that the two can be compared as strings.
std::string Dump(zrv::testing::VirtualMouseProcess& mouse, uint32_t address, size_t length) {
    std::string output;
    mouse.Control({"dump", std::to_string(address), std::to_string(length)}, &output);
    // The trailing newline and blanks go, because Hex ends on its last digit and a leftover blank
    // would fail an otherwise equal comparison.
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// Needs at least one byte: the loop leaves a blank after each byte and pop_back removes the last
// one. Bytes 0x0a and 0xff give "0a ff".
template <size_t N> std::string Hex(const std::array<uint8_t, N>& bytes) {
    std::string text;
    // Two digits, the blank and the terminating zero fill the four characters exactly.
    char two[4];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x ", b);
        text += two;
    }
    text.pop_back();
    return text;
}

// Builds the log line expected for one write, with both numbers in decimal: address 512 and length
// 16 give "write 512 16".
std::string WriteLine(uint32_t address, size_t length) {
    return "write " + std::to_string(address) + " " + std::to_string(length);
}

class PagesTest : public ::testing::Test {
protected:
    MainWindowFixture fixture{true};
    // Points into the fixture, which owns the window. Googletest builds a new PagesTest for each
    // test, so no edit carries over to the next one.
    zrv::TZRVCFGMAIN* window = nullptr;

    void SetUp() override {
        // The peer is there before the window is created, so the window already finds it when it
        // starts.
        fixture.Peer();
        fixture.CreateWindow();
        window = &fixture.Window();
        window->show();
    }
    // Reads the session's live profile on each call, so an expectation after a click sees what
    // that click stored. Being const, it leaves changes to the controls or to Session().Edit.
    const zrv::TMOUSECONFIGINFO& Config() { return window->Session().Profile().ConfigInfo; }
    // Clicks assignment button `button` and chooses `menuId` from the menu that opened.
    void Assign(int button, int menuId) {
        // The later menu choice passes only a menu id, so this click is what selects the button
        // being assigned. The menu is closed again before the choice is made directly.
        window->Buttons().AssignButton(button)->click();
        ASSERT_TRUE(window->AssignmentMenu().IsMenuOpen());
        window->AssignmentMenu().CloseAll();
        window->Buttons().AssignMenuChoice(menuId);
    }
};

// Edits one thing on each of three pages, checks the profile in memory, then applies and compares
// the mouse's memory with the encoded profile.
TEST_F(PagesTest, AssignmentsDpiAndColourReachTheMouseOnApply) {
    window->ShowTab(0);
    Assign(3, 1009); // MUTE(MICROPHONE)
    Assign(4, 802);  // COPY, a key combination
    Assign(5, 1103); // the second macro of the default set
    EXPECT_EQ(window->Buttons().AssignButton(3)->text().toStdString(), "MUTE(MICROPHONE)");
    EXPECT_EQ(window->Buttons().AssignButton(4)->text().toStdString(), "COPY");
    EXPECT_EQ(window->Buttons().AssignButton(5)->text().toStdString(), "MACRO #2");
    EXPECT_EQ(Config().ButtonFuncInfo[3].NotifyMask[0], 0x08);
    EXPECT_EQ(Config().ButtonFuncInfo[5].FunctionClass, 4);

    window->ShowTab(1);
    // Only Y is set here. X and its text box must follow to 3200 through the link.
    window->Dpi().Row(1).y->setValue(3200); // LINK XY is on in the factory profile
    EXPECT_EQ(Config().CPIState[1].X, 3200);
    EXPECT_EQ(window->Dpi().Row(1).xText->text(), "3200");

    window->ShowTab(2);
    // Swatch index 29. Its colour must arrive in the profile as R 255, G 107, B 1.
    window->Lighting().Swatch(39 - 10)->click();
    EXPECT_EQ(Config().LEDConfig.R, 255);
    EXPECT_EQ(Config().LEDConfig.G, 107);
    EXPECT_EQ(Config().LEDConfig.B, 1);
    EXPECT_TRUE(window->Session().SettingsChanged());

    // An assertion rather than an expectation: after a failed Apply the memory comparisons below
    // would say nothing about the encoding.
    ASSERT_TRUE(window->Apply());
    auto& mouse = *fixture.Mouse();
    const int p = window->Session().ProfileIndex();
    // Apply sends the mouse's 15 buttons whatever the profile counts.
    auto stored = std::make_unique<zrv::TMouseProfileInfo>(fixture.Dm().FCurrentProfileInfo);
    // The count is changed in the copy only, so the live profile keeps its own. Without it the
    // encoded button table could differ from the one Apply sent.
    stored->ConfigInfo.ButtonCount = 15;
    EXPECT_EQ(Dump(mouse, zrv::ButtonTableAddress(p), zrv::ButtonTableLength),
              Hex(zrv::EncodeButtonTable(*stored)));
    EXPECT_EQ(Dump(mouse, zrv::DpiTableAddress(p), zrv::DpiTableLength),
              Hex(zrv::EncodeDpiTable(*stored)));
    EXPECT_EQ(Dump(mouse, zrv::LedBlockAddress(p), zrv::LedBlockLength),
              Hex(zrv::EncodeLedBlock(stored->ConfigInfo.LEDConfig)));
}

// Assigns a key combination through the real dialog. A timer plays the user, since the menu choice
// does not come back until the dialog has closed.
TEST_F(PagesTest, ComboKeyThroughTheCaptureDialog) {
    using zrvtest::scan::C;
    using zrvtest::scan::LeftCtrl;
    // Without a desktop the dialog takes the keys of its own window (no hook library).
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    // Must happen before the dialog opens, as it decides where the keys come from. The saved
    // values are put back once the dialog is done.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    window->Buttons().AssignButton(6)->click();
    ASSERT_TRUE(window->AssignmentMenu().IsMenuOpen());
    window->AssignmentMenu().CloseAll();
    // A note that no keyboard hook is available may come first; it is acknowledged.
    QStringList seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until a modal dialog is visible the tick does nothing, and the next one, 5 ms later,
        // looks again.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        seen << dialog->objectName();
        // Any dialog other than the combo one is closed with result 1, and polling goes on until
        // FrmCombo appears.
        if (dialog->objectName() != QLatin1String("FrmCombo")) {
            dialog->done(1);
            return;
        }
        // Stopped before the keys are sent, so no further tick can handle the same dialog a second
        // time.
        poll.stop();
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("TextCombo"));
        ASSERT_NE(box, nullptr);
        // Ctrl goes down first and up last, as on a keyboard. Its release carries no modifier
        // because nothing is held afterwards.
        zrvtest::SendNativeKey(box, Qt::Key_Control, LeftCtrl, true, Qt::ControlModifier);
        zrvtest::SendNativeKey(box, Qt::Key_C, C, true, Qt::ControlModifier);
        zrvtest::SendNativeKey(box, Qt::Key_C, C, false, Qt::ControlModifier);
        zrvtest::SendNativeKey(box, Qt::Key_Control, LeftCtrl, false);
        zrvtest::ClickButton(*dialog, "BtnOK");
    });
    // Has to run before the next call, whose nested event loop is what delivers the ticks.
    poll.start();
    window->Buttons().AssignMenuChoice(7); // COMBO KEY
    EXPECT_TRUE(seen.contains("FrmCombo")) << seen.join(' ').toStdString();
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    if (!wayland.isEmpty())
        qputenv("WAYLAND_DISPLAY", wayland);
    const zrv::TBUTTONFUNCINFO& entry = Config().ButtonFuncInfo[6];
    EXPECT_EQ(entry.FunctionClass, 3);
    EXPECT_EQ(entry.MenuItemID, 7);
    // Ctrl alone is stored as 2; the key value 0x43 is the letter C.
    EXPECT_EQ(entry.ComboKeyInfo.nModifier, 2);
    EXPECT_EQ(entry.ComboKeyInfo.nKeyValue1, 0x43);
    EXPECT_EQ(window->Buttons().AssignButton(6)->text().toStdString(), "Ctrl+C");
}

// Checks which commands each control sends without Apply, and in which order. Each step notes the
// log length first, so only its own lines are examined.
TEST_F(PagesTest, ImmediateWritesInTheirOrder) {
    auto& mouse = *fixture.Mouse();
    const int p = window->Session().ProfileIndex();
    size_t from = Log(mouse).size();

    window->ShowTab(1);
    window->Dpi().Row(2).current->click(); // current level: the DPI table, then notify
    EXPECT_EQ(Config().CurrentCPIIndex, 2);
    std::vector<std::string> lines = LogLines(mouse, from);
    // Guards the indexing below. Further lines may follow; only the first two are fixed.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], WriteLine(zrv::DpiTableAddress(p), zrv::DpiTableLength));
    EXPECT_EQ(lines[1].rfind("notify", 0), 0u);

    window->ShowTab(2);
    // Taken again after the tab change, so anything logged by opening the page is not counted as
    // part of the click.
    from = Log(mouse).size();
    window->Lighting().ModeRadio(3)->click(); // MODE 4: preview, LED block, notify
    lines = LogLines(mouse, from);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("led-preview", 0), 0u);
    EXPECT_EQ(lines[1], WriteLine(zrv::LedBlockAddress(p), zrv::LedBlockLength));
    EXPECT_EQ(lines[2].rfind("notify", 0), 0u);
    // The stored mode is not the radio's index: radio 3 stores 16.
    EXPECT_EQ(Config().LEDConfig.LIGHT_MODE, 16);

    from = Log(mouse).size();
    window->Lighting().Switch(zrv::LightSwitch::Effects)->click(); // off: the LED block
    lines = LogLines(mouse, from);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], WriteLine(zrv::LedBlockAddress(p), zrv::LedBlockLength));
    // Turning effects off stores mode 1, checks radio 5 and disables the group holding the mode
    // radios.
    EXPECT_EQ(Config().LEDConfig.LIGHT_MODE, 1);
    EXPECT_TRUE(window->Lighting().ModeRadio(5)->isChecked());
    EXPECT_FALSE(window->Lighting().ModeRadio(0)->parentWidget()->isEnabled());

    from = Log(mouse).size();
    window->Lighting().Swatch(0)->click(); // a colour is only previewed
    lines = LogLines(mouse, from);
    // Exactly one line, unlike the checks above: a colour click must cause neither a block write
    // nor a notify.
    ASSERT_EQ(lines.size(), 1u);
    // Each colour byte is subtracted from FF: AA gives 55, 6C gives 93 and E7 gives 18.
    EXPECT_EQ(lines[0], "led-preview 55 93 18 02 03"); // #AA6CE7 inverted, brightness, speed
}

TEST_F(PagesTest, PointerAndPollingControlsEditTheProfile) {
    zrv::PointerPanel& pointer = window->Buttons().Pointer();
    struct Case {
        zrv::TSkinTrackBar* bar;
        int value;
        // A pointer to the profile field, so that one loop can check a different field for each
        // bar.
        uint16_t zrv::TMOUSECONFIGINFO::*field;
        int stored;
    };
    // The double-click bar runs backwards: both rows fit 1100 minus the position, so 200 stores
    // 900 and 900 stores 200. The other bars store their position unchanged.
    const Case cases[] = {
        {pointer.DoubleClick(), 200, &zrv::TMOUSECONFIGINFO::DoubleClickSpeed, 900},
        {pointer.DoubleClick(), 900, &zrv::TMOUSECONFIGINFO::DoubleClickSpeed, 200},
        {pointer.PointerSpeed(), 17, &zrv::TMOUSECONFIGINFO::PointerSpeed, 17},
        {pointer.ScrollSpeed(), 9, &zrv::TMOUSECONFIGINFO::VWheelSpeed, 9},
        {pointer.Acceleration(), 0, &zrv::TMOUSECONFIGINFO::PointerAcceleration, 0},
    };
    for (const Case& c : cases) {
        c.bar->setValue(c.value);
        EXPECT_EQ(Config().*c.field, c.stored) << c.bar->objectName().toStdString();
    }
    // The session's pointer settings must carry the new speed as well as the profile.
    EXPECT_EQ(window->Session().PointerSettings().PointerSpeed, 17);

    // Cleared first, so that the flag seen after the click can only come from the click.
    window->Session().ClearReportRateChanged();
    pointer.PollingRadio(3)->click();
    EXPECT_EQ(Config().ReportRate, 1000);
    EXPECT_TRUE(window->Session().ReportRateChanged());
    // A rate without a radio (333 from a file) leaves the radios as they were.
    window->Session().Edit([](zrv::TMouseProfileInfo& p) { p.ConfigInfo.ReportRate = 333; });
    // Refreshing must not write back: the checked radio still stands for 1000 while the profile
    // keeps 333.
    window->Buttons().RefreshFromProfile(zrv::ProfilePart::ReportRate);
    EXPECT_TRUE(pointer.PollingRadio(3)->isChecked());
    EXPECT_EQ(Config().ReportRate, 333);
}

TEST_F(PagesTest, TheLastClickAndParentItemsInTheWindow) {
    // Only button 0 keeps CLICK.
    window->Session().Edit([](zrv::TMouseProfileInfo& p) {
        // Each CLICK (code 1) becomes code 2, then button 0 gets code 1 back, which leaves it as
        // the single holder whatever the profile held before.
        for (auto& e : p.ConfigInfo.ButtonFuncInfo)
            if (e.FunctionCode == 1)
                e.FunctionCode = 2;
        p.ConfigInfo.ButtonFuncInfo[0].FunctionCode = 1;
        p.ConfigInfo.ButtonFuncInfo[0].FunctionClass = 1;
    });
    // Must exist before the assignment, because the refusal opens a message that needs an answer.
    zrvtest::DialogAnswerer answers(zrv::ModalResultOK);
    Assign(0, 2);
    EXPECT_EQ(answers.Count(), 1);
    EXPECT_TRUE(answers.Texts().contains("AT LEAST ONE \"CLICK\" FUNCTION TO BE RETAINED."));
    // The refused choice leaves the old assignment in place.
    EXPECT_EQ(Config().ButtonFuncInfo[0].FunctionCode, 1);
    const QString before = window->Buttons().AssignButton(1)->text();
    Assign(1, 8); // BASIC only opens its sub-menu
    EXPECT_EQ(window->Buttons().AssignButton(1)->text(), before);
}

TEST_F(PagesTest, DisablingTheOnlyDpiLevelSpringsBack) {
    window->ShowTab(1);
    // Levels 1 to 4 are switched off, skipping those already off. A checked level button means
    // disabled, as the checks below show.
    for (int i = 1; i < 5; ++i) {
        if (!window->Dpi().Row(i).level->isChecked())
            window->Dpi().Row(i).level->click();
    }
    // With only level 0 still enabled, the current level has to be that one.
    EXPECT_EQ(Config().CurrentCPIIndex, 0);
    // This click would leave no level enabled, so the button returns to unchecked and level 0
    // stays on.
    window->Dpi().Row(0).level->click();
    EXPECT_FALSE(window->Dpi().Row(0).level->isChecked());
    EXPECT_EQ(Config().CPIState[0].Enabled, 1);
    EXPECT_EQ(Config().CPIState[1].Enabled, 0);
}

} // namespace
