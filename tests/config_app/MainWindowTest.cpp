// The main window against a private store, a stand-in monitor on the message bus and, where
// it matters, the virtual mouse.
#include "MainWindowFixture.h"

#include "../platform/QtTestSupport.h"
#include "app/ApplySequence.h"
#include "common/Messages.h"
#include "config_app/dialogs/MessageDialogs.h"
#include "config_app/main_window/MenuFont.h"
#include "config_app/main_window/ProgressDisplay.h"
#include "config_app/pages/ConfigPage.h"
#include "config_app/pages/info/InfoPage.h"
#include "config_app/pages/lighting/LightingPage.h"
#include "config_app/session/EditingSession.h"
#include "config_app/widgets/CommandSetting.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "device/DeviceFailure.h"
#include "device/DeviceMemoryMap.h"
#include "i18n/qt/TuiLanguage.h"
#include "macros/TuiMacroSetClass.h"
#include "platform/KdePointerBackend.h"
#include "profiles/ProfileFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace zrvtest {
namespace {

// Returns the control program's printed text. The tests read its first two characters as the first
// byte in hex, such as 02 for profile index 2.
std::string Dump(zrv::testing::VirtualMouseProcess& mouse, uint32_t address, uint32_t length) {
    std::string output;
    mouse.Control({"dump", std::to_string(address), std::to_string(length)}, &output);
    return output;
}

// The commands the virtual mouse has recorded, as text. The tests look for "notify" in it to see
// that a write was followed by a notification.
std::string DeviceLog(zrv::testing::VirtualMouseProcess& mouse) {
    std::string output;
    mouse.Control({"log"}, &output);
    return output;
}

TEST(MainWindowStart, BuildsTheBorderlessWindowWithItsControls) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    for (const char* name :
         {"BtnApply", "BtnCancel", "BtnOK", "BtnRestor", "BtnLoad", "BtnSave", "BtnProfile1",
          "BtnProfile5", "BtnRestoreall", "BtnClose", "BtnHelp", "BTNMIN", "BtnMainConfig",
          "BtnCPI", "BtnColor", "BtnInfo", "BSBTNOPENMANUAL", "BSBTNOPENWEBSITE"}) {
        // The search is by object name and type together, so a control that was renamed or changed
        // its class fails here, with its name in the message.
        EXPECT_NE(window.findChild<zrv::TSkinPictureButton*>(name), nullptr) << name;
    }
    EXPECT_NE(window.findChild<QComboBox*>("PopBoxLanguage"), nullptr);
    EXPECT_EQ(window.CurrentTab(), 0);
    EXPECT_TRUE(window.BtnProfiles[fixture.Dm().FProfileIndex]->isChecked());
    // The macro database got its default set, and the virtual transport is in the title.
    EXPECT_EQ(window.MacroSet().CurrentMacroSetName(), u"DefaultMacroSet");
    EXPECT_TRUE(window.windowTitle().contains("VIRTUAL MOUSE"));
    EXPECT_FALSE(window.Session().SettingsChanged());
}

TEST(MainWindowPages, EachPartOfTheProfileIsShownByOnePageAndRefreshedByOneCommand) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    std::vector<std::string> containers;
    for (zrv::ConfigPage* page : window.Pages)
        containers.push_back(page->objectName().toStdString());
    // The order matters as well as the names: a page's place in this list is its tab number.
    EXPECT_EQ(containers,
              (std::vector<std::string>{"Layout1", "Layout2", "Layout3", "LayoutInfo"}));
    for (zrv::ProfilePart part :
         {zrv::ProfilePart::Buttons, zrv::ProfilePart::Dpi, zrv::ProfilePart::Pointer,
          zrv::ProfilePart::ReportRate, zrv::ProfilePart::Lighting}) {
        int pages = 0;
        for (zrv::ConfigPage* page : window.Pages) {
            for (zrv::ProfilePart shown : page->Parts())
                pages += shown == part ? 1 : 0;
        }
        // Counting finds a part that two pages claim, which the lookup below could not show
        // because it returns a single page.
        EXPECT_EQ(pages, 1) << static_cast<int>(part);
        EXPECT_NE(window.PageShowing(part), nullptr) << static_cast<int>(part);
    }
    std::vector<std::string> commands;
    zrv::TuiCommands& registry = window.uiCommandSetting1.Commands();
    for (int i = 0; i < registry.Count(); ++i)
        commands.push_back(registry[i].Name());
    EXPECT_EQ(commands, (std::vector<std::string>{"SetButton", "SetCPI", "SetMouseParam",
                                                  "SetProfileBtn", "SetReport", "SetLED"}));
}

// The monitor is started once the window has been painted, so its start never holds the
// window back.
TEST(MainWindowStart, StartsTheMonitorAfterTheFirstPaintOnlyWhenItIsNotRunning) {
    {
        MainWindowFixture fixture(false);
        fixture.CreateWindow();
        bool painted = false;
        QObject::connect(&fixture.Window(), &zrv::TZRVCFGMAIN::FirstPainted,
                         [&] { painted = true; });
        fixture.Window().show();
        // Painting needs the event loop, which has not run since show(), so a monitor started by
        // show() itself would be caught here.
        EXPECT_TRUE(fixture.startedPrograms.isEmpty());
        ASSERT_TRUE(zrv::PumpUntil([&] { return painted; }));
        ASSERT_EQ(fixture.startedPrograms.size(), 1);
        EXPECT_TRUE(fixture.startedPrograms.first().endsWith("/zrvmon"));
        // Shown again after the monitor has gone: started at once, the window is painted.
        fixture.Window().hide();
        fixture.Window().show();
        // No events are handled between showing and this check: after the first paint the start
        // must happen within show().
        EXPECT_EQ(fixture.startedPrograms.size(), 2);
    }
    {
        MainWindowFixture fixture(false);
        fixture.Peer();
        fixture.CreateWindow();
        bool painted = false;
        QObject::connect(&fixture.Window(), &zrv::TZRVCFGMAIN::FirstPainted,
                         [&] { painted = true; });
        fixture.Window().show();
        ASSERT_TRUE(zrv::PumpUntil([&] { return painted; }));
        EXPECT_TRUE(fixture.startedPrograms.isEmpty());
    }
}

// Finding the desktop's pointer settings opens a connection of its own to the X server (or
// loads GIO), so the profile's double-click time reaches the desktop after the first paint.
TEST(MainWindowStart, GivesTheDesktopTheDoubleClickTimeAfterTheFirstPaint) {
    // The KDE backend writes into a folder of the private home, so the user's desktop settings
    // stay untouched and the result can be read as a file.
    MainWindowFixture fixture(false);
    const std::filesystem::path kde = fixture.Home() / "kde";
    std::filesystem::create_directories(kde);
    fixture.pointerSettings =
        std::make_shared<zrv::PointerSettings>(std::make_unique<zrv::KdePointerBackend>(kde));
    fixture.CreateWindow(true);
    // Building the window must not have written anything yet. The file may appear only once the
    // window has been painted.
    EXPECT_FALSE(std::filesystem::exists(kde / "kdeglobals"));
    bool painted = false;
    QObject::connect(&fixture.Window(), &zrv::TZRVCFGMAIN::FirstPainted, [&] { painted = true; });
    fixture.Window().show();
    ASSERT_TRUE(zrv::PumpUntil([&] { return painted; }));
    std::ifstream file(kde / "kdeglobals");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The whole file is compared, so a further key written by the window would fail the test as
    // well.
    EXPECT_EQ(text, "[KDE]\nDoubleClickInterval=550\n");
}

// Before its first paint the window builds only the page it opens on; the others come after
// the paint, or at once when chosen, in the current language and with the current profile.
TEST(MainWindowStart, BuildsTheOtherPagesAfterTheFirstPaintOrWhenChosen) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow(true);
    zrv::TZRVCFGMAIN& window = fixture.Window();
    EXPECT_NE(window.Pages[0], nullptr);
    // Page 0 is the one the window opens on. The others must still be null, or the start is paying
    // for pages nobody has asked for.
    for (int n = 1; n < zrv::TZRVCFGMAIN::PageCount; ++n)
        EXPECT_EQ(window.Pages[n], nullptr) << n;

    // Chosen early: built in the current language and showing the current profile.
    struct LanguageBack {
        // The reference must be declared before the saved name, because the name is read through
        // it during initialisation. The destructor also runs when an assertion leaves the test
        // early, so later tests in this process keep their language.
        zrv::TuiLanguage& language;
        QString before = language.Lang();
        ~LanguageBack() { language.SetLang(before); } // the translation is the process's
    } languageBack{window.Language()};
    window.Language().SetLang(QStringLiteral("0804"));
    window.ShowTab(1);
    ASSERT_NE(window.Pages[1], nullptr);
    EXPECT_EQ(window.CurrentTab(), 1);
    const zrv::ConfigPage* dpi = window.Pages[1];
    const auto* link = dpi->findChild<QAbstractButton*>(QStringLiteral("CheckCPI1"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QString::fromUtf8("XY 同步"));
    const auto* x = dpi->findChild<QLabel*>(QStringLiteral("TxtCPI1XNum"));
    ASSERT_NE(x, nullptr);
    // The controls count from 1 and the profile's slots from 0, so CPI1 on the page shows slot 0.
    EXPECT_EQ(x->text(), QString::number(window.Session().Profile().ConfigInfo.CPIState[0].X));

    bool painted = false;
    QObject::connect(&window, &zrv::TZRVCFGMAIN::FirstPainted, [&] { painted = true; });
    window.show();
    ASSERT_TRUE(zrv::PumpUntil([&] { return painted; }));
    for (int n = 0; n < zrv::TZRVCFGMAIN::PageCount; ++n)
        EXPECT_NE(window.Pages[n], nullptr) << n;
    // The same address as before the paint shows that the page chosen early was kept and not
    // replaced by a second one.
    EXPECT_EQ(window.Pages[1], dpi); // built once
    // Building the remaining pages must not pull the user away from the tab chosen in the
    // meantime.
    EXPECT_EQ(window.CurrentTab(), 1);
    // Showing the profile on the pages built late is no change to save.
    EXPECT_FALSE(window.Session().SettingsChanged());
    EXPECT_FALSE(window.Session().ReportRateChanged());
}

// Only the page on the screen gets its pictures before the first paint; every other page
// has them by the time it is chosen, whether that comes before the paint or after.
TEST(MainWindowStart, EveryPageHasItsPicturesWhenChosen) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow(true);
    zrv::TZRVCFGMAIN& window = fixture.Window();
    // Grabbing draws the page into an image without the window being shown, so this records how it
    // looks before its pictures are set.
    const QImage unskinned = window.Lighting().grab().toImage();
    window.ShowTab(2); // before any paint
    const QImage chosenEarly = window.Lighting().grab().toImage();
    EXPECT_NE(chosenEarly, unskinned);

    // The second window takes the other way, paint first and then choose. The two ways must end in
    // the same picture.
    MainWindowFixture second(false);
    second.CreateWindow(true);
    bool painted = false;
    QObject::connect(&second.Window(), &zrv::TZRVCFGMAIN::FirstPainted, [&] { painted = true; });
    second.Window().show();
    ASSERT_TRUE(zrv::PumpUntil([&] { return painted; }));
    second.Window().ShowTab(2);
    // Compares the images pixel by pixel, so a single picture missing on one of the two ways is
    // enough to fail.
    EXPECT_EQ(second.Window().Lighting().grab().toImage(), chosenEarly);
}

TEST(MainWindowTabs, EachTabButtonShowsItsPageAndStaysPressed) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    // Tab 0 is current at the start, so it comes last: each click then really changes the page.
    for (int tab : {2, 3, 1, 0}) {
        window.TabButtons[tab]->click();
        EXPECT_EQ(window.CurrentTab(), tab);
        for (int other = 0; other < zrv::TZRVCFGMAIN::PageCount; ++other)
            EXPECT_EQ(window.TabButtons[other]->isChecked(), other == tab);
    }
}

// One click must reach four places: the store's current index, the mouse's memory, the stored
// profile id and the monitor. The buttons count from 0 here, so index 2 is the third one.
TEST(MainWindowProfiles, ProfileButtonWritesTheMouseStoresTheIdAndTellsTheMonitor) {
    MainWindowFixture fixture(true);
    MonitorPeer& peer = fixture.Peer();
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();

    window.BtnProfiles[2]->click();
    EXPECT_EQ(fixture.Dm().FProfileIndex, 2);
    EXPECT_EQ(Dump(*fixture.Mouse(), zrv::ActiveProfileAddress, 1).substr(0, 2), "02");
    EXPECT_EQ(StoredProfileId(fixture.Dm()), 2);
    // The peer prints message, wParam and lParam. The last number is the new profile index.
    EXPECT_TRUE(peer.WaitForLine("7035 1 2"));
    for (int i = 0; i < zrv::TZRVCFGMAIN::ProfileButtonCount; ++i)
        EXPECT_EQ(window.BtnProfiles[i]->isChecked(), i == 2);
    const std::string log = DeviceLog(*fixture.Mouse());
    EXPECT_NE(log.find("notify"), std::string::npos) << log;

    // The active profile's button repeats the whole switch.
    window.BtnProfiles[2]->click();
    // The line from the first click is already there, so waiting for its presence would succeed at
    // once. Only a count of two shows that the second click was announced.
    EXPECT_TRUE(zrv::PumpUntil([&] { return peer.Lines().count("7035 1 2") == 2; }));
}

TEST(MainWindowProfiles, MonitorSelectsAProfileAndOutOfRangeIndexesAreIgnored) {
    MainWindowFixture fixture(false);
    MonitorPeer& peer = fixture.Peer();
    fixture.CreateWindow();
    // The answer 1 means the message was taken. A selection by the monitor is announced back to
    // it, just like one made with a button.
    EXPECT_EQ(fixture.Window().HandleMessage(zrv::MSG_CFG_SELECT_PROFILE, 3, 0), 1);
    EXPECT_EQ(fixture.Dm().FProfileIndex, 3);
    EXPECT_TRUE(peer.WaitForLine("7035 1 3"));
    // The valid indexes run from 0 to 4, so 5 is the first one past the end and -1 the last one
    // before the start.
    for (int64_t bad : {-1, 5, 1000}) {
        fixture.Window().HandleMessage(zrv::MSG_CFG_SELECT_PROFILE, bad, 0);
        EXPECT_EQ(fixture.Dm().FProfileIndex, 3);
    }
}

TEST(MainWindowMessages, ReportRateCodesBecomeRates) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    // Each known code is the number that 1000 is divided by: 4 gives 250 and 8 gives 125. The
    // codes 0 and 99 stand for none and fall back to 250.
    const std::vector<std::pair<int64_t, uint16_t>> cases{{1, 1000}, {2, 500}, {4, 250},
                                                          {8, 125},  {0, 250}, {99, 250}};
    for (const auto& [code, rate] : cases) {
        fixture.Window().HandleMessage(zrv::MSG_CFG_REPORT_RATE, code, 0);
        EXPECT_EQ(fixture.Dm().FCurrentProfileInfo.ConfigInfo.ReportRate, rate) << code;
    }
}

// The rule itself is the session's (EditingSessionTest); here the window takes each message
// through it and answers whether it was taken.
TEST(MainWindowMessages, MouseChangesGoThroughTheSessionAndAreAnswered) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    const int slot = fixture.Dm().FProfileIndex;
    struct Case {
        uint32_t message;
        int64_t value;
        int64_t answer;
    };
    for (const Case& c : {Case{zrv::MSG_CFG_DPI_INDEX, 2, 1}, Case{zrv::MSG_CFG_DPI_INDEX, 99, 0},
                          Case{zrv::MSG_CFG_REPORT_RATE, 2, 1},
                          Case{zrv::MSG_CFG_LIGHT_MODE, zrv::LightModeCycle, 1},
                          Case{zrv::MSG_CFG_LIGHT_MODE, 300, 0}}) {
        // Lowered for each message, so that the mark checked below comes from this message and not
        // from an earlier one.
        fixture.Dm().SetProfileChanged(slot, false);
        EXPECT_EQ(window.HandleMessage(c.message, c.value, 0), c.answer) << c.message;
        // The answer and the mark must agree: a refused value such as DPI index 99 answers 0 and
        // leaves nothing for Apply to send.
        EXPECT_EQ(fixture.Dm().IsProfileChanged(slot), c.answer == 1) << c.message;
    }
    // Raised by the rate message in the third row, and still up after the light mode messages that
    // followed it.
    EXPECT_TRUE(window.Session().ReportRateChanged());
}

TEST(MainWindowMessages, DpiIndexAndLightModeReachTheCurrentProfile) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.HandleMessage(zrv::MSG_CFG_DPI_INDEX, 3, 0);
    EXPECT_EQ(fixture.Dm().FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3);
    // A negative index is refused, so the 3 taken just before must still stand.
    window.HandleMessage(zrv::MSG_CFG_DPI_INDEX, -4, 0);
    EXPECT_EQ(fixture.Dm().FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3);
    window.HandleMessage(zrv::MSG_CFG_LIGHT_MODE, zrv::LightModeBreathing, 0);
    EXPECT_EQ(fixture.Dm().FCurrentProfileInfo.ConfigInfo.LEDConfig.LIGHT_MODE,
              zrv::LightModeBreathing);
    // The session keeps a lighting copy beside the profile. If the message changed only one of
    // them, the two would disagree from then on.
    EXPECT_EQ(window.Session().LedShadow().LIGHT_MODE, zrv::LightModeBreathing);
    EXPECT_EQ(window.HandleMessage(zrv::MSG_CFG_RESERVED, 1, 2), 0);
}

TEST(MainWindowMessages, TerminateClosesWithoutAskingAndShowBringsItBack) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.show();
    window.showMinimized();
    window.HandleMessage(zrv::MSG_CFG_SHOW_WINDOW, 0, 0);
    EXPECT_FALSE(window.isMinimized());
    // With a change pending, closing through CANCEL would ask whether to save. That makes the zero
    // count below meaningful: the monitor's request must not wait for an answer.
    window.Session().MarkSettingsChanged();
    DialogAnswerer answers(zrv::ModalResultOK);
    window.HandleMessage(zrv::MSG_CFG_TERMINATE, 0, 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(answers.Count(), 0);
}

TEST(MainWindowApply, WithoutAMouseWarnsClearsTheFlagAndStaysOpen) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.show();
    // Both buttons go through Apply, and OK must not close the window when Apply fails. The flag
    // is raised anew for each button because the failed Apply clears it.
    for (zrv::TSkinPictureButton* button : {window.BtnApply, window.BtnOK}) {
        window.Session().MarkSettingsChanged();
        DialogAnswerer answers(zrv::ModalResultOK);
        button->click();
        ASSERT_EQ(answers.Count(), 1);
        EXPECT_TRUE(answers.Texts().contains(
            "PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"));
        EXPECT_FALSE(window.Session().SettingsChanged());
        EXPECT_TRUE(button->isEnabled());
        // This timer is what closes the window after a successful OK, so it must not be running.
        EXPECT_FALSE(window.CloseTimer().isActive());
        EXPECT_TRUE(window.isVisible());
    }
}

TEST(MainWindowApply, OkWithAMouseWritesThenClosesAfterTheProgressBar) {
    MainWindowFixture fixture(true);
    MonitorPeer& peer = fixture.Peer();
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.show();
    window.Session().MarkSettingsChanged();
    DialogAnswerer answers(zrv::ModalResultOK);
    window.BtnOK->click();
    // OK does not close the window by itself: it starts a timer, and the window goes when that has
    // run out, which is why the end is awaited by pumping events.
    EXPECT_TRUE(window.CloseTimer().isActive());
    // A fresh store stands on profile 0, hence the last number.
    EXPECT_TRUE(peer.WaitForLine("7035 1 0"));
    EXPECT_TRUE(zrv::PumpUntil([&] { return !window.isVisible(); }));
    // The flag was raised before OK, so a prompt here would mean that closing took the written
    // settings for unsaved ones.
    EXPECT_EQ(answers.Count(), 0); // neither a warning nor the save prompt
    EXPECT_NE(DeviceLog(*fixture.Mouse()).find("notify"), std::string::npos);
}

// A mouse that does not take every command: one message says so and that APPLY writes the
// settings again, the window stays open, and an Apply against the mouse as it is again
// succeeds without a message.
TEST(MainWindowApply, AMouseThatFailsIsSaidOnceAndApplyCanBePressedAgain) {
    // The fault strings go to the virtual mouse's control program as they stand, before the click,
    // so that the mouse fails in the middle of Apply.
    const struct {
        const char* name;
        std::vector<std::string> fault;
        const char* says; // what the message says besides pressing APPLY again
    } cases[] = {
        {"failing commands", {"fail-next", "2", "5", "12"}, zrv::MouseDidNotTakeAllSettingsText},
        {"unplugged halfway", {"unplug", "12"}, zrv::MouseDisconnectedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowFixture fixture(true);
        fixture.CreateWindow();
        zrv::TZRVCFGMAIN& window = fixture.Window();
        window.show();
        ASSERT_EQ(fixture.Mouse()->Control(c.fault), 0);
        {
            DialogAnswerer answers(zrv::ModalResultOK);
            // OK and not APPLY is pressed, so the test also shows that a failed write keeps the
            // window from closing.
            window.BtnOK->click();
            // One message in all, even when several commands fail during the same Apply.
            ASSERT_EQ(answers.Count(), 1);
            const QString text = answers.Texts().join("\n");
            // For the unplugged mouse the dialog must hold two texts, the cause and the general
            // one. In the first row both checks look for the same text.
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
            EXPECT_TRUE(text.contains(zrv::MouseDidNotTakeAllSettingsText)) << text.toStdString();
            EXPECT_FALSE(window.CloseTimer().isActive());
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.BtnApply->isEnabled());
        }
        // The first answerer has gone with its block, so the count below starts at zero and covers
        // the second Apply alone.
        ASSERT_EQ(fixture.Mouse()->Control({"plug"}), 0);
        DialogAnswerer answers(zrv::ModalResultOK);
        window.BtnApply->click();
        EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("\n").toStdString();
    }
}

TEST(MainWindowApply, SettingControlsWaitWhileApplyRuns) {
    MainWindowFixture fixture(true);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.show();
    // Runs inside one of Apply's pauses, where pending events are handled.
    bool profileButtonEnabled = true;
    int profileDuringApply = -1;
    // Queued now but run only when events are next handled, which happens inside Apply because the
    // test itself pumps none before it.
    QTimer::singleShot(0, &window, [&] {
        profileButtonEnabled = window.BtnProfiles[2]->isEnabled();
        // Disabled buttons stop the user but not the bus, so a message asking for a switch must be
        // held back separately.
        window.HandleMessage(zrv::MSG_CFG_SELECT_PROFILE, 2, 0);
        profileDuringApply = fixture.Dm().FProfileIndex;
    });
    ASSERT_TRUE(window.Apply());
    EXPECT_FALSE(profileButtonEnabled);
    EXPECT_EQ(profileDuringApply, 0); // the switch waited for Apply to end
    // No events are handled after Apply returns, so the held-back switch must have been carried
    // out before its end.
    EXPECT_EQ(fixture.Dm().FProfileIndex, 2);
    EXPECT_TRUE(window.BtnProfiles[2]->isEnabled());
    EXPECT_TRUE(window.BtnApply->isEnabled());
}

// The ticks are called directly, so the test needs no waiting and sees each step on its own.
TEST(MainWindowProgress, StepsToNinetyThenSlowsDownAndEnds) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::ProgressDisplay& progress = fixture.Window().Progress();
    QProgressBar& bar = *fixture.Window().ProgressBarTime;
    progress.Start(137);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(progress.Timer().interval(), 137);
    // Nine steps of 10 bring the bar to 90.
    for (int step = 1; step <= 9; ++step)
        progress.Tick();
    EXPECT_EQ(bar.value(), 90);
    progress.Tick();
    EXPECT_EQ(bar.value(), 91);
    // From 90 on the timer fires once a second, whatever interval the display was started with.
    EXPECT_EQ(progress.Timer().interval(), 1000);
    EXPECT_TRUE(progress.Running());
    // The tick after 91 ends the display: the bar is hidden and set back to 0, ready for the next
    // start.
    progress.Tick();
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FALSE(progress.Running());
}

// CANCEL's prompt: no prompt without changes; with changes, OK saves and CANCEL does not,
// and the window closes either way.
TEST(MainWindowCancel, AsksOnlyAfterChangesAndSavesOnlyWhenConfirmed) {
    struct Case {
        bool changed;
        int answer;
        int expectedPrompts;
        bool saved;
    };
    // The first row edits the profile but leaves the flag down: no question is asked and the edit
    // is lost, which shows that the flag, and not a comparison of the settings, decides.
    for (const Case& c :
         {Case{false, zrv::ModalResultOK, 0, false}, Case{true, zrv::ModalResultCancel, 1, false},
          Case{true, zrv::ModalResultOK, 1, true}}) {
        MainWindowFixture fixture(false);
        fixture.CreateWindow();
        zrv::TZRVCFGMAIN& window = fixture.Window();
        window.show();
        const uint16_t before = fixture.Dm().FCurrentProfileInfo.ConfigInfo.ReportRate;
        const uint16_t edited = before == 500 ? 1000 : 500;
        // The edit goes into the store directly and past the session, so it does not touch the
        // flag, which each row then sets for itself.
        fixture.Dm().FCurrentProfileInfo.ConfigInfo.ReportRate = edited;
        fixture.Dm().SaveBackToCurrentProfileInfo();
        if (c.changed)
            window.Session().MarkSettingsChanged();
        else
            window.Session().ClearSettingsChanged();
        DialogAnswerer answers(c.answer);
        window.BtnCancel->click();
        EXPECT_EQ(answers.Count(), c.expectedPrompts);
        EXPECT_FALSE(window.isVisible());
        // Loads the store anew from disk. The fixture's own store object would show the edited
        // rate whether or not it had been saved.
        zrv::TDM reloaded(std::filesystem::path(ZRV_BIN_DIR) / "config.ini");
        EXPECT_EQ(reloaded.FCurrentProfileInfo.ConfigInfo.ReportRate, c.saved ? edited : before);
    }
}

TEST(MainWindowReset, RestoreAsksAndResetsOnlyTheCurrentProfile) {
    for (int answer : {zrv::ModalResultCancel, zrv::ModalResultOK}) {
        MainWindowFixture fixture(false);
        fixture.CreateWindow();
        zrv::TDM& dm = fixture.Dm();
        // The store is new, so the rate found in it is the one a reset has to bring back.
        const uint16_t factory = dm.FCurrentProfileInfo.ConfigInfo.ReportRate;
        dm.FCurrentProfileInfo.ConfigInfo.ReportRate = factory == 125 ? 1000 : 125;
        dm.SaveBackToCurrentProfileInfo();
        const uint16_t edited = dm.FCurrentProfileInfo.ConfigInfo.ReportRate;
        // Lowered before the click, so a raised flag afterwards shows that the reset itself counts
        // as a change to save.
        fixture.Window().Session().ClearSettingsChanged();
        DialogAnswerer answers(answer);
        fixture.Window().BtnRestor->click();
        ASSERT_EQ(answers.Count(), 1);
        EXPECT_TRUE(answers.Texts().contains("ARE YOU SURE YOU WANT TO RESET THIS PROFILE ?"));
        const bool confirmed = answer == zrv::ModalResultOK;
        EXPECT_EQ(dm.FCurrentProfileInfo.ConfigInfo.ReportRate, confirmed ? factory : edited);
        // A cancelled reset must leave no trace: the edited rate stays and there is nothing to
        // save.
        EXPECT_EQ(fixture.Window().Session().SettingsChanged(), confirmed);
    }
}

TEST(MainWindowReset, ResetAllEndsOnProfileFiveUnlessCancelled) {
    for (int answer : {zrv::ModalResultCancel, zrv::ModalResultOK}) {
        MainWindowFixture fixture(true);
        MonitorPeer& peer = fixture.Peer();
        fixture.CreateWindow();
        // Starts away from both profile 0 and the last one, so the index tells the outcomes apart:
        // 4 after a reset of all, 1 after a cancel.
        fixture.Window().BtnProfiles[1]->click();
        ASSERT_EQ(fixture.Dm().FProfileIndex, 1);
        DialogAnswerer answers(answer);
        fixture.Window().BtnRestoreall->click();
        ASSERT_EQ(answers.Count(), 1);
        const bool confirmed = answer == zrv::ModalResultOK;
        EXPECT_EQ(fixture.Dm().FProfileIndex, confirmed ? 4 : 1);
        EXPECT_EQ(fixture.Window().BtnProfiles[4]->isChecked(), confirmed);
        if (confirmed) {
            EXPECT_TRUE(peer.WaitForLine("7035 1 4"));
            EXPECT_EQ(StoredProfileId(fixture.Dm()), 4);
            // The mouse must be on the same profile as the window and the store. The dump's first
            // byte is the active index in hex.
            EXPECT_EQ(Dump(*fixture.Mouse(), zrv::ActiveProfileAddress, 1).substr(0, 2), "04");
        }
    }
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The two iterators cannot be turned into bytes, so these braces choose the vector's range
    // constructor and not a list of two elements. A file that cannot be opened gives an empty
    // vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Goes through both dialogs with files of known content. The dialogs are the fixture's lambdas: an
// empty choice stands for a cancelled dialog, and the folder they were given is kept.
TEST(MainWindowProfileFiles, SaveAsThenLoadFileOfTheRightAndTheWrongVersion) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    zrv::TDM& dm = fixture.Dm();

    // SAVE AS, cancelled and then written; both dialogs start in the profile folder.
    fixture.saveChoice.clear();
    EXPECT_EQ(window.SaveProfileFile(), zrv::ProfileNotExported);
    // The dialog gets the folder with a slash at its end, whether or not the profile path already
    // has one.
    EXPECT_EQ(fixture.lastStartFolder, window.ProfilePath().endsWith('/')
                                           ? window.ProfilePath()
                                           : window.ProfilePath() + '/');
    const std::filesystem::path exported = fixture.Documents() / "exported.pfd";
    fixture.saveChoice = QString::fromStdString(exported.string());
    EXPECT_EQ(window.SaveProfileFile(), zrv::ProfileExported);
    std::vector<uint8_t> image = ReadFile(exported);
    // The file is the bare profile structure without a header, which is what allows the copy into
    // a structure and back below.
    ASSERT_EQ(image.size(), sizeof(zrv::TMouseProfileInfo));

    // A right version with another report rate replaces the current profile.
    zrv::TMouseProfileInfo changed{};
    std::memcpy(&changed, image.data(), image.size());
    // Any rate other than the exported one will do: 125 becomes 1000 and everything else becomes
    // 125.
    changed.ConfigInfo.ReportRate = changed.ConfigInfo.ReportRate == 125 ? 1000 : 125;
    std::memcpy(image.data(), &changed, image.size());
    const std::filesystem::path right = fixture.Documents() / "right.pfd";
    WriteFile(right, image);
    {
        DialogAnswerer answers(zrv::ModalResultOK);
        fixture.loadChoice = QString::fromStdString(right.string());
        EXPECT_EQ(window.LoadProfileFile(), zrv::ProfileImported);
        EXPECT_EQ(answers.Count(), 0);
        EXPECT_EQ(dm.FCurrentProfileInfo.ConfigInfo.ReportRate, changed.ConfigInfo.ReportRate);
    }

    // 02 01 00 00 is not version 259: the message, and the profile stays.
    image[0] = 0x02;
    // The version is the first four bytes, lowest first: 03 01 00 00 is 3 + 256 = 259, and with 02
    // in front it is 258.
    const std::filesystem::path wrong = fixture.Documents() / "wrong.pfd";
    WriteFile(wrong, image);
    // The refused file holds 125 or 1000, so if it were taken in spite of the message, the 500
    // would be gone.
    dm.FCurrentProfileInfo.ConfigInfo.ReportRate = 500;
    dm.SaveBackToCurrentProfileInfo();
    {
        DialogAnswerer answers(zrv::ModalResultOK);
        fixture.loadChoice = QString::fromStdString(wrong.string());
        EXPECT_EQ(window.LoadProfileFile(), zrv::ProfileImportWrongVersion);
        ASSERT_EQ(answers.Count(), 1);
        EXPECT_TRUE(answers.Texts().contains("GAMING MOUSE PROFILE VERSION INCORRECT!"));
        EXPECT_EQ(dm.FCurrentProfileInfo.ConfigInfo.ReportRate, 500);
    }

    // Cancelling the dialog changes nothing and shows nothing.
    DialogAnswerer answers(zrv::ModalResultOK);
    fixture.loadChoice.clear();
    EXPECT_EQ(window.LoadProfileFile(), zrv::ProfileImportCancelled);
    EXPECT_EQ(answers.Count(), 0);
}

TEST(MainWindowProfileFiles, SaveAsWhereNoFileCanBeMadeSaysSoAndWritesNothing) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    // The chosen folder is a plain file, so nothing can be created in it (whoever runs this).
    const std::filesystem::path notAFolder = fixture.Documents() / "not-a-folder";
    WriteFile(notAFolder, {1, 2, 3});
    fixture.saveChoice = QString::fromStdString((notAFolder / "p.pfd").string());
    DialogAnswerer answers(zrv::ModalResultOK);
    EXPECT_EQ(fixture.Window().SaveProfileFile(), zrv::ProfileNotExported);
    ASSERT_EQ(answers.Count(), 1);
    EXPECT_TRUE(answers.Texts().contains("No permission to save file!please change directory!"));
    // The file standing in the folder's place must keep its three bytes: the failed save must not
    // have opened or cut it.
    EXPECT_EQ(std::filesystem::file_size(notAFolder), 3u);
}

TEST(MainWindowLanguage, ChoosingALanguageSavesItTranslatesAndTellsTheMonitor) {
    MainWindowFixture fixture(false);
    MonitorPeer& peer = fixture.Peer();
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    QComboBox& box = *window.PopBoxLanguage;
    const int languageIndex = window.Language().GetLanguageIndexByShortID("0804");
    ASSERT_GE(languageIndex, 0);
    // The drop-down's items carry the language index as data, so an item's position and its
    // language index are different numbers and must not be mixed up.
    const int item = box.findData(languageIndex);
    ASSERT_GE(item, 0);

    window.SelectLanguage(item);
    // The monitor is sent the language index, not the item's position in the drop-down.
    EXPECT_TRUE(peer.WaitForLine(QStringLiteral("7037 %1 0").arg(languageIndex)));
    EXPECT_EQ(fixture.Dm().FAllProfileSettingInfo.CurrentLanguage, languageIndex);
    EXPECT_TRUE(window.Session().SettingsChanged());
    EXPECT_EQ(window.BtnApply->text(), QString::fromUtf8("应用"));
    EXPECT_EQ(window.AssignmentMenu().Parameters().ItemFont.family(), QString::fromUtf8("黑体"));

    const int english = box.findData(window.Language().GetLanguageIndexByShortID("0409"));
    window.SelectLanguage(english);
    EXPECT_EQ(window.BtnApply->text(), "APPLY");
    EXPECT_EQ(window.AssignmentMenu().Parameters().ItemFont.family(), "Verdana");

    // A switch made elsewhere (at start, or by the language component alone) gives the
    // menu the same font as the drop-down does.
    for (const char* language : {"0404", "0409", "0804"}) {
        // Sets the language past the drop-down, so the font must follow the language change itself
        // and not the selection code.
        window.Language().SetLang(language);
        EXPECT_EQ(window.AssignmentMenu().Parameters().ItemFont.family(),
                  zrv::MenuFontFamilyForLanguage(language))
            << language;
    }

    // A fresh window starts in the stored language.
    zrv::TDM reloaded(std::filesystem::path(ZRV_BIN_DIR) / "config.ini");
    // The loop above ended on 0804, but the store still says 0409: only a choice from the
    // drop-down is saved, not a change in the language component alone.
    EXPECT_EQ(reloaded.FAllProfileSettingInfo.CurrentLanguage,
              window.Language().GetLanguageIndexByShortID("0409"));
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    // Watches from outside as an event filter, so the widget under test needs no subclass of its
    // own.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
};

// The badge is placed when the window is first exposed (it maps without waiting for the
// fonts), in time for the first paint, and again by every later change of the title's
// language.
TEST(MainWindowLanguage, TheVirtualMouseBadgeFollowsTheTitleInEachLanguage) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    QLabel& title = *window.LabelTitle;
    QLabel& badge = *window.LabelVirtual;
    auto expectRightAfterTheTitle = [&](const char* language) {
        // The end of the drawn text and not of the label, which may be wider than its text. With a
        // title at 20 whose text is 150 wide, the badge must start between 171 and 190.
        const int textEnd = title.x() + title.fontMetrics().horizontalAdvance(title.text());
        EXPECT_GT(badge.x(), textEnd) << language;
        EXPECT_LE(badge.x() - textEnd, 20) << language;
        EXPECT_LE(std::abs(badge.geometry().center().y() - title.geometry().center().y()), 1)
            << language;
    };
    // Installed before the window is shown, or the first paint would be missed.
    const PaintCounter badgePaints(badge);
    bool painted = false;
    QObject::connect(&window, &zrv::TZRVCFGMAIN::FirstPainted, [&] { painted = true; });
    window.show();
    ASSERT_TRUE(zrv::PumpUntil([&] { return painted; }));
    expectRightAfterTheTitle("0409");
    // A badge drawn first and moved afterwards would be painted twice, and the user would see it
    // jump.
    EXPECT_EQ(badgePaints.paints, 1); // not moved after it was drawn
    const int englishPlace = badge.x();

    window.SelectLanguage(
        window.PopBoxLanguage->findData(window.Language().GetLanguageIndexByShortID("0804")));
    expectRightAfterTheTitle("0804");
    EXPECT_NE(badge.x(), englishPlace); // the titles differ in length
}

// A language without a font of its own, and an empty name, give an empty family. The caller must
// be ready for that.
TEST(MainWindowLanguage, MenuFontOfEachLanguage) {
    const std::vector<std::pair<const char*, QString>> cases{{"0409", "Verdana"},
                                                             {"0804", QString::fromUtf8("黑体")},
                                                             {"0404", QString::fromUtf8("黑体")},
                                                             {"040a", QString()},
                                                             {"", QString()}};
    for (const auto& [language, family] : cases)
        EXPECT_EQ(zrv::MenuFontFamilyForLanguage(language), family) << language;
}

TEST(MainWindowHelp, OpensTheManualOfTheLanguageOrTheEnglishOneAndTheWebAddress) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.Language().SetLang("0804");
    // Replaced after the window was built, which works because the list is read at the click. Only
    // English is listed, so the Chinese window has to fall back to it.
    fixture.Dm().FOtherConfig.HelpFile = {{"0409", "help/0409/index.html"}};
    window.BtnHelp->click();
    ASSERT_EQ(fixture.openedUrls.size(), 1);
    EXPECT_EQ(fixture.openedUrls[0],
              QUrl::fromLocalFile(QStringLiteral(ZRV_BIN_DIR "/help/0409/index.html")));

    window.Info().BSBTNOPENWEBSITE->click();
    ASSERT_EQ(fixture.openedUrls.size(), 2);
    EXPECT_EQ(fixture.openedUrls[1], QUrl("https://github.com/zrv-mouse/zrv"));

    fixture.Dm().FOtherConfig.HelpFile.clear();
    window.Info().BSBTNOPENMANUAL->click();
    // The count stays at 2 because an empty target must not be passed on to the desktop.
    EXPECT_EQ(fixture.openedUrls.size(), 2); // nothing configured: nothing to open
}

TEST(MainWindowMove, DraggingTheBackgroundMovesTheWindow) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.show();
    const QPoint start = window.pos();
    const QPoint grip(400, 300);
    QTest::mousePress(&window, Qt::LeftButton, {}, grip);
    // Built by hand so that it carries the left button as held and a global position. Positions
    // relative to the window shift as the window moves, while the global one does not.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)),
                     QPointF(window.mapToGlobal(grip) + QPoint(30, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, grip + QPoint(30, 20));
    // The window must move by exactly the distance of the pointer, 30 across and 20 down, with no
    // jump of its corner to the grip point.
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

} // namespace
} // namespace zrvtest
