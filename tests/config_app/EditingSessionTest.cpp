// The editing session on a private profile store, without a window.
#include "config_app/session/EditingSession.h"

#include "../profiles/TestHome.h"
#include "profiles/TDM.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using zrv::EditingSession;
using zrv::ProfilePart;
using zrv::TMouseProfileInfo;

// Gives each test a store in a home of its own. Sessions are built in the tests, after the working
// copy has been prepared, because a session takes its copies when it is constructed.
class EditingSessionTest : public ::testing::Test {
protected:
    zrv::testing::TestHome home;
    // Declared after the home, so the store is opened once the home exists and closed before the
    // home goes.
    std::unique_ptr<zrv::TDM> dm = std::make_unique<zrv::TDM>(home.ConfigFile());

    // The current profile as its stream holds it (what a switch reads back).
    std::unique_ptr<TMouseProfileInfo> Stored() {
        // A failed read is reported with EXPECT, as ASSERT cannot be used in a function that
        // returns a value.
        auto stored = std::make_unique<TMouseProfileInfo>();
        EXPECT_TRUE(dm->ReadProfileInfo(*stored, dm->FProfileIndex));
        return stored;
    }
};

// The settings are written to the working copy before the session exists. Each field gets a
// different number, so a copy that mixed two of them up would show.
TEST_F(EditingSessionTest, StartsUnchangedWithTheCopiesOfTheCurrentProfile) {
    zrv::TMOUSECONFIGINFO& config = dm->FCurrentProfileInfo.ConfigInfo;
    config.PointerSpeed = 13;
    config.VWheelSpeed = 7;
    config.PointerAcceleration = 2;
    config.LEDConfig.LIGHT_MODE = zrv::LightModeCycle;
    config.LEDConfig.R = 0x12;
    EditingSession session(*dm);
    EXPECT_FALSE(session.SettingsChanged());
    EXPECT_FALSE(session.ReportRateChanged());
    EXPECT_EQ(session.PointerSettings().PointerSpeed, 13);
    EXPECT_EQ(session.PointerSettings().WheelScrollLines, 7);
    EXPECT_EQ(session.PointerSettings().AccelerationLevel, 2);
    // Compares the whole lighting block byte for byte, so fields not set above count too.
    EXPECT_EQ(std::memcmp(&session.LedShadow(), &config.LEDConfig, sizeof config.LEDConfig), 0);
}

TEST_F(EditingSessionTest, AnEditIsSavedBackMarkedForApplyAndSetsItsFlags) {
    struct Case {
        const char* name;
        zrv::EditMarks marks;
    };
    // The marks steer the session's two flags and nothing else: even the last row, which sets
    // neither, must be saved back and marked for the next Apply.
    for (const Case& c : {Case{"plain", {}}, Case{"report rate", {true, true}},
                          Case{"no change mark", {false, false}}}) {
        // The rows share one store, so the mark left by the row before would otherwise satisfy the
        // check below.
        dm->SetProfileChanged(dm->FProfileIndex, false);
        EditingSession session(*dm);
        // Picks a rate that differs from the stored one, so that the edit is visible: 500 becomes
        // 1000, and anything else becomes 500.
        const uint16_t rate = Stored()->ConfigInfo.ReportRate == 500 ? 1000 : 500;
        session.Edit([rate](TMouseProfileInfo& p) { p.ConfigInfo.ReportRate = rate; }, c.marks);
        EXPECT_EQ(session.Profile().ConfigInfo.ReportRate, rate) << c.name;
        EXPECT_EQ(Stored()->ConfigInfo.ReportRate, rate) << c.name;
        EXPECT_TRUE(dm->IsProfileChanged(dm->FProfileIndex)) << c.name;
        EXPECT_EQ(session.SettingsChanged(), c.marks.settingsChanged) << c.name;
        EXPECT_EQ(session.ReportRateChanged(), c.marks.reportRateChanged) << c.name;
    }
}

// One row per value the monitor passes on from the mouse.
struct MouseChange {
    const char* name;
    // The session method under test, held as a member pointer so that one test body serves all
    // three kinds of message.
    std::optional<ProfilePart> (EditingSession::*take)(int64_t);
    int64_t value;
    std::optional<ProfilePart> shown;                       // nullopt: refused
    std::function<int64_t(const TMouseProfileInfo&)> field; // the field the value lands in
    int64_t expected;                                       // its value afterwards, when taken
    bool settingsChanged;
    bool reportRateChanged;
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure. Without it the
// row would be printed as raw bytes.
void PrintTo(const MouseChange& c, std::ostream* out) {
    *out << c.name;
}

// This and the two readers below widen their field to 64 bits, so one signature and one expected
// type fit every row.
int64_t DpiIndex(const TMouseProfileInfo& p) {
    return p.ConfigInfo.CurrentCPIIndex;
}
int64_t Rate(const TMouseProfileInfo& p) {
    return p.ConfigInfo.ReportRate;
}
int64_t LightMode(const TMouseProfileInfo& p) {
    return p.ConfigInfo.LEDConfig.LIGHT_MODE;
}

const auto Dpi = &EditingSession::TakeDpiIndexFromMouse;
const auto ReportRate = &EditingSession::TakeReportRateFromMouse;
const auto Light = &EditingSession::TakeLightModeFromMouse;

// A DPI index is taken from 0 to the last slot, here 10, and refused on either side. A report rate
// is taken whatever its code: 1, 2, 4 and 8 give 1000 divided by the code, and the other codes
// tried give 250. A light mode must not be negative and must fit a byte. The expected value of a
// refused row is not read.
const MouseChange MouseChanges[] = {
    {"dpi_3", Dpi, 3, ProfilePart::Dpi, DpiIndex, 3, false, false},
    {"dpi_last_slot", Dpi, zrv::CpiStateSlots - 1, ProfilePart::Dpi, DpiIndex, 10, false, false},
    {"dpi_negative", Dpi, -1, std::nullopt, DpiIndex, 0, false, false},
    {"dpi_past_the_slots", Dpi, zrv::CpiStateSlots, std::nullopt, DpiIndex, 0, false, false},
    {"rate_code_1", ReportRate, 1, ProfilePart::ReportRate, Rate, 1000, true, true},
    {"rate_code_2", ReportRate, 2, ProfilePart::ReportRate, Rate, 500, true, true},
    {"rate_code_4", ReportRate, 4, ProfilePart::ReportRate, Rate, 250, true, true},
    {"rate_code_8", ReportRate, 8, ProfilePart::ReportRate, Rate, 125, true, true},
    {"rate_code_0", ReportRate, 0, ProfilePart::ReportRate, Rate, 250, true, true},
    {"rate_code_99", ReportRate, 99, ProfilePart::ReportRate, Rate, 250, true, true},
    // 257 would be code 1 if it were cut to a byte.
    {"rate_code_257", ReportRate, 257, ProfilePart::ReportRate, Rate, 250, true, true},
    {"rate_code_negative", ReportRate, -1, ProfilePart::ReportRate, Rate, 250, true, true},
    {"light_breathing", Light, zrv::LightModeBreathing, ProfilePart::Lighting, LightMode,
     zrv::LightModeBreathing, false, false},
    {"light_negative", Light, -1, std::nullopt, LightMode, 0, false, false},
    {"light_past_a_byte", Light, 256, std::nullopt, LightMode, 0, false, false},
};

class MouseChangeTest : public EditingSessionTest,
                        public ::testing::WithParamInterface<MouseChange> {};

// Sends one value through the session and then looks in three places: the session's flags, the
// working profile and the stored profile.
TEST_P(MouseChangeTest, TakenLikeAnEditOrRefusedWithoutATrace) {
    const MouseChange& c = GetParam();
    // Start from values none of the rows sets, so every taken value shows.
    dm->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = 1;
    // No row expects 333, so a rate that was ignored cannot pass for one that was taken.
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 333;
    dm->FCurrentProfileInfo.ConfigInfo.LEDConfig.LIGHT_MODE = zrv::LightModeStandard;
    // The start values must be in the store before the snapshot is read, and the mark must be down
    // before the session acts.
    dm->SaveBackToCurrentProfileInfo();
    dm->SetProfileChanged(dm->FProfileIndex, false);
    const auto before = Stored();
    EditingSession session(*dm);

    EXPECT_EQ((session.*c.take)(c.value), c.shown);
    EXPECT_EQ(session.SettingsChanged(), c.settingsChanged);
    EXPECT_EQ(session.ReportRateChanged(), c.reportRateChanged);
    if (!c.shown) {
        // A refusal must leave the whole profile alone, in the working copy and in the store, so
        // all bytes are compared and not just the row's field.
        EXPECT_EQ(std::memcmp(&session.Profile(), before.get(), sizeof *before), 0);
        EXPECT_EQ(std::memcmp(Stored().get(), before.get(), sizeof *before), 0);
        EXPECT_FALSE(dm->IsProfileChanged(dm->FProfileIndex));
        return;
    }
    EXPECT_EQ(c.field(session.Profile()), c.expected);
    EXPECT_EQ(c.field(*Stored()), c.expected);            // saved back: a profile switch keeps it
    EXPECT_TRUE(dm->IsProfileChanged(dm->FProfileIndex)); // the next Apply sends it
    // Holds for the DPI and rate rows too: whatever was taken, the lighting copy must agree with
    // the profile.
    EXPECT_EQ(session.LedShadow().LIGHT_MODE, session.Profile().ConfigInfo.LEDConfig.LIGHT_MODE);
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Messages, MouseChangeTest, ::testing::ValuesIn(MouseChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingSessionTest, AMouseChangeSurvivesSwitchingAwayAndBack) {
    EditingSession session(*dm);
    ASSERT_TRUE(session.SwitchToProfile(0));
    // Tests that the optional holds a value, whichever part that is. A refusal would be nullopt.
    ASSERT_TRUE(session.TakeDpiIndexFromMouse(4));
    ASSERT_TRUE(session.SwitchToProfile(1));
    ASSERT_TRUE(session.SwitchToProfile(0));
    EXPECT_EQ(session.Profile().ConfigInfo.CurrentCPIIndex, 4);
}

TEST_F(EditingSessionTest, SwitchingTakesTheCopiesOfTheNewProfileAndKeepsTheFlags) {
    EditingSession session(*dm);
    ASSERT_TRUE(session.SwitchToProfile(2));
    session.Edit([](TMouseProfileInfo& p) {
        p.ConfigInfo.PointerSpeed = 17;
        p.ConfigInfo.LEDConfig.G = 0x44;
    });
    ASSERT_TRUE(session.SwitchToProfile(0));
    // Profile 0 must not show the 17 that was just given to profile 2, or the pointer copy was not
    // taken again at the switch.
    EXPECT_NE(session.PointerSettings().PointerSpeed, 17);
    ASSERT_TRUE(session.SwitchToProfile(2));
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 2);
    EXPECT_EQ(session.PointerSettings().PointerSpeed, 17);
    EXPECT_EQ(session.LedShadow().G, 0x44);
    EXPECT_TRUE(session.SettingsChanged()); // a switch neither sets nor clears it

    // 5 is one past the last profile and -1 one before the first. Both are refused, and the
    // session stays on profile 2.
    EXPECT_FALSE(session.SwitchToProfile(5));
    EXPECT_FALSE(session.SwitchToProfile(-1));
    EXPECT_EQ(session.ProfileIndex(), 2);
}

// Each block starts a new session on the same store, so its flag begins clear and shows the effect
// of that block's call alone.
TEST_F(EditingSessionTest, RestoreAndLanguageCountAsChangesRestoreAllDoesNot) {
    {
        EditingSession session(*dm);
        session.RestoreAllProfiles();
        EXPECT_FALSE(session.SettingsChanged());
    }
    {
        EditingSession session(*dm);
        // The edit is told not to raise the flag, so the flag seen after the restore can only come
        // from the restore.
        session.Edit([](TMouseProfileInfo& p) { p.ConfigInfo.ReportRate = 333; }, {false});
        session.RestoreCurrentProfile();
        EXPECT_TRUE(session.SettingsChanged());
        EXPECT_NE(session.Profile().ConfigInfo.ReportRate, 333);
    }
    {
        EditingSession session(*dm);
        session.SetLanguage(2);
        EXPECT_TRUE(session.SettingsChanged());
        EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 2);
    }
    // A second store object on the same file sees the language although SaveAll was not called, so
    // SetLanguage writes it out by itself.
    zrv::TDM reloaded(home.ConfigFile());
    EXPECT_EQ(reloaded.FAllProfileSettingInfo.CurrentLanguage, 2);
}

TEST_F(EditingSessionTest, SaveAllStoresTheWorkingCopy) {
    EditingSession session(*dm);
    const uint16_t rate = session.Profile().ConfigInfo.ReportRate == 500 ? 1000 : 500;
    session.Edit([rate](TMouseProfileInfo& p) { p.ConfigInfo.ReportRate = rate; });
    {
        // Opened while the session is still alive: an edit reaches the profile's stream in memory,
        // but a newly loaded store does not see it until SaveAll.
        zrv::TDM unsaved(home.ConfigFile());
        EXPECT_NE(unsaved.FCurrentProfileInfo.ConfigInfo.ReportRate, rate);
    }
    session.SaveAll();
    zrv::TDM reloaded(home.ConfigFile());
    EXPECT_EQ(reloaded.FCurrentProfileInfo.ConfigInfo.ReportRate, rate);
}

} // namespace
