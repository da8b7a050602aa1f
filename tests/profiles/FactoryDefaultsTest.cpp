/*
 * Checks what the factory default fillers write into a profile, the all-settings record and the
 * group record, and which bytes they leave alone. The starting pattern tells the two apart:
 * Defaults begins with zeros, while other tests begin with a byte such as 0x5A, which survives
 * where nothing was written. ExpectButton compares a button's place, menu ID, row, class and code;
 * the key data behind it has a test of its own. The stream functions work on raw bytes, so their
 * tests copy a record into a vector and back.
 */
#include "profiles/FactoryDefaults.h"

#include "TestHome.h"
#include "common/TextFields.h"
#include "input/PredefinedKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zrv;
using zrv::testing::TestHome;

namespace {

// Cleared first, because FillProfileDefaults does not write the whole record; what it skips is
// then zero instead of undefined.
std::unique_ptr<TMouseProfileInfo> Defaults(int profileNumber) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof *profile);
    FillProfileDefaults(*profile, profileNumber);
    return profile;
}

// The columns of a button table row.
struct ButtonRow {
    // Profiles count from 1, with 0 used for the test profile, while button is an index into
    // ButtonFuncInfo and counts from 0. The profile number does not select anything in
    // ExpectButton; it just labels a failure.
    int profile;
    int button;
    int menuId;
    int row;
    int functionClass;
    int code;
};

// Covers what identifies the function. The union of key data that goes with it is not compared
// here.
void ExpectButton(const TMouseProfileInfo& profile, const ButtonRow& expected) {
    const TBUTTONFUNCINFO& entry = profile.ConfigInfo.ButtonFuncInfo[expected.button];
    SCOPED_TRACE("profile " + std::to_string(expected.profile) + " button " +
                 std::to_string(expected.button));
    EXPECT_EQ(entry.ButtonIndex, expected.button);
    EXPECT_EQ(entry.MenuItemID, expected.menuId);
    EXPECT_EQ(entry.FunctionRowIndex, expected.row);
    EXPECT_EQ(entry.FunctionClass, expected.functionClass);
    EXPECT_EQ(entry.FunctionCode, expected.code);
}

} // namespace

TEST(FactoryDefaults, CommonValuesOfEveryProfile) {
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        auto profile = Defaults(number);
        const TMOUSECONFIGINFO& config = profile->ConfigInfo;
        EXPECT_EQ(profile->ProfileHeader.FFileVersion, 259);
        // The UID holds a time, so it has no fixed value to compare with and gets a lower bound
        // instead.
        EXPECT_GT(profile->ProfileHeader.FProfileUID.DataTime(), 40000.0); // after 2009
        EXPECT_EQ(config.ButtonCount, 13);
        EXPECT_EQ(config.VWheelSpeed, 3);
        EXPECT_EQ(config.DoubleClickSpeed, 550);
        EXPECT_EQ(config.PointerSpeed, 10);
        EXPECT_EQ(config.ReportRate, 500);
        EXPECT_EQ(config.CPILevel, 5);
        EXPECT_EQ(config.CPIState[3].X, 8200);
        EXPECT_EQ(config.CPIState[4].Y, 16400);
        EXPECT_EQ(config.CPIState[4].Enabled, 1);
        EXPECT_EQ(config.UseDiffentXY[4], 1);
        EXPECT_EQ(config.LEDConfig.BRIGHT_LEVEL, 2);
        EXPECT_EQ(config.LEDConfig.BREATH_SPEED, 3);
        EXPECT_EQ(config.LEDConfig.LIGHT_MODE, 32);
        EXPECT_EQ(config.LEDConfig.LIGHT_ID_3_ONOFF, 1);
        EXPECT_EQ(config.breathingLightOnoff, 1);
        // The one value here that depends on the profile: each starts on its own DPI level,
        // profile 1 on index 0 and profile 5 on index 4.
        EXPECT_EQ(config.CurrentCPIIndex, number - 1);
    }
}

TEST(FactoryDefaults, ColoursPerProfile) {
    // Profiles 3 and 5 share blue, so a colour does not identify a profile.
    const struct {
        int number;
        uint8_t r, g, b;
    } cases[] = {{1, 255, 255, 0}, {2, 0, 255, 0}, {3, 0, 0, 255}, {5, 0, 0, 255}};
    for (const auto& c : cases) {
        auto profile = Defaults(c.number);
        const TLEDCONFIG& led = profile->ConfigInfo.LEDConfig;
        EXPECT_EQ(led.R, c.r) << c.number;
        EXPECT_EQ(led.G, c.g) << c.number;
        EXPECT_EQ(led.B, c.b) << c.number;
    }
}

TEST(FactoryDefaults, ButtonTablesSpotChecks) {
    // Read {1, 3, 1007, 35, 10, 14} as profile 1, button index 3, menu ID 1007, row 35, class 10,
    // code 14. That is the MUTE button whose data the next test looks at.
    const ButtonRow rows[] = {
        {1, 0, 1, 0, 1, 1},       {2, 1, 2, 1, 1, 2},       {4, 2, 3, 2, 1, 3},
        {1, 3, 1007, 35, 10, 14}, {1, 6, 6, 5, 8, 16},      {1, 10, 1001, 29, 10, 14},
        {1, 11, 902, 16, 3, 15},  {1, 12, 905, 19, 3, 15},  {2, 3, 7, 6, 3, 15},
        {2, 8, 909, 23, 10, 14},  {2, 10, 911, 25, 10, 14}, {3, 3, 12, 38, 5, 18},
        {3, 4, 1501, 45, 1, 23},  {3, 7, 1303, 42, 1, 9},   {5, 8, 6, 5, 8, 16},
        {3, 11, 4, 3, 1, 5},      {3, 12, 5, 4, 1, 4},
    };
    for (const auto& row : rows) {
        ExpectButton(*Defaults(row.profile), row);
    }
}

TEST(FactoryDefaults, ButtonDataOfTheTables) {
    auto a = Defaults(1);
    const auto& mute = a->ConfigInfo.ButtonFuncInfo[3].ConsumerKeyInfo;
    // A consumer usage is split with its low byte first: mute is 0x00E2, and browser forward
    // further down is 0x0225, stored as 0x25 and 0x02.
    EXPECT_EQ(mute.nKeyValue1, 0xE2);
    EXPECT_EQ(mute.nKeyValue2, 0x00);
    const auto& fastForward = a->ConfigInfo.ButtonFuncInfo[6].SingleKeyInfo;
    // Key 39 is the right arrow key. The extended flag keeps it apart from the keypad key with the
    // same code, and the text holds the function's name rather than the key's.
    EXPECT_EQ(fastForward.nKeyValue1, 39);
    EXPECT_EQ(fastForward.nKey1Extended, 1);
    EXPECT_EQ(ReadFixedText(fastForward.SingleKeyText), u"FAST FORWARD");
    // Zeroed before GetComboKeyB fills it, because the memcmp takes in the unused text and padding
    // as well.
    TCOMBOKEYINFO showDesktop{};
    GetComboKeyB(4, showDesktop);
    EXPECT_EQ(std::memcmp(&a->ConfigInfo.ButtonFuncInfo[12].ComboKeyInfo, &showDesktop,
                          sizeof showDesktop),
              0);

    auto b = Defaults(2);
    const auto& previousTab = b->ConfigInfo.ButtonFuncInfo[6].ComboKeyInfo;
    // The value 6 sets two modifier bits, 2 and 4. The combination has a single key, so the second
    // key value stays 0.
    EXPECT_EQ(previousTab.nModifier, 6);
    EXPECT_EQ(previousTab.nKeyValue1, 9);
    EXPECT_EQ(previousTab.nKeyValue2, 0);
    EXPECT_EQ(ReadFixedText(previousTab.ComboKeyText), u"PREVIOUS TAB");
    EXPECT_EQ(b->ConfigInfo.ButtonFuncInfo[4].ComboKeyInfo.nKeyValue1, 107);
    const auto& browserForward = b->ConfigInfo.ButtonFuncInfo[8].ConsumerKeyInfo;
    EXPECT_EQ(browserForward.nKeyValue1, 0x25);
    EXPECT_EQ(browserForward.nKeyValue2, 0x02);

    auto c = Defaults(3);
    EXPECT_EQ(c->ConfigInfo.ButtonFuncInfo[3].FireKeyInfo.nLoopCount, 3);
    EXPECT_EQ(c->ConfigInfo.ButtonFuncInfo[3].FireKeyInfo.DelyValue, 1);
    EXPECT_EQ(c->ConfigInfo.ButtonFuncInfo[8].SingleKeyInfo.nKeyValue1, 164);
    // This entry has a key but no text, so code that shows a label cannot rely on the text being
    // there.
    EXPECT_EQ(c->ConfigInfo.ButtonFuncInfo[8].SingleKeyInfo.SingleKeyText[0], u'\0');
}

TEST(FactoryDefaults, FixedButtonsKeepRowAndMenuAndTailEntriesAreCleared) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    // A pattern other than zero, so that a field the filler skips can be told from one it sets to
    // 0.
    std::memset(static_cast<void*>(profile.get()), 0x5A, sizeof *profile);
    FillProfileDefaults(*profile, 1);
    const auto& switchEntry = profile->ConfigInfo.ButtonFuncInfo[13];
    EXPECT_EQ(switchEntry.FunctionCode, 13);
    EXPECT_EQ(switchEntry.FunctionClass, 1);
    EXPECT_EQ(switchEntry.ButtonIndex, 13);
    // Four bytes of 0x5A here and two in the row below: the filler sets the code, class and index
    // of this button but leaves its menu ID and row as they were.
    EXPECT_EQ(switchEntry.MenuItemID, 0x5A5A5A5A);
    EXPECT_EQ(switchEntry.FunctionRowIndex, 0x5A5A);
    EXPECT_EQ(profile->ConfigInfo.ButtonFuncInfo[14].FunctionCode, 22);
    const auto& unused = profile->ConfigInfo.ButtonFuncInfo[17];
    // Unused entries are cleared just in part, up to ButtonIndex. Code that walks past the buttons
    // in use can therefore meet old values in the later fields.
    EXPECT_EQ(unused.MacroKeyInfo.nMacroIndex, 0);
    EXPECT_EQ(unused.ButtonIndex, 0x5A5A); // from ButtonIndex on, untouched
}

TEST(FactoryDefaults, RestoreKeepsWhatTheFillerDoesNotName) {
    // A user's profile with a macro on button 3 and its own wheel and list settings.
    auto profile = Defaults(1);
    // Changes of two kinds: the button is something the filler names and must be reset, while the
    // settings after it are ones it must keep.
    profile->ConfigInfo.ButtonFuncInfo[3].FunctionClass = FunctionClassMacro;
    profile->ConfigInfo.ButtonFuncInfo[3].MacroKeyInfo.nMacroIndex = 4;
    profile->MacroKeyInfoList.nMacroInfoCount = 2;
    profile->ConfigInfo.HWheelSpeed = 9;
    profile->ConfigInfo.UseSystemPointerSpeedSetting = 1;
    profile->ConfigInfo.ApplicationList[100] = 0x77;
    profile->ConfigInfo.VWheelButtonFuncInfo[0].FunctionCode = 99;
    profile->ConfigInfo.CPIState[2].Reserved[0] = 0x1234;

    // The function takes the stored form of a profile, so the record travels through a vector of
    // exactly its size and is copied back for the checks.
    std::vector<uint8_t> stream(sizeof(TMouseProfileInfo));
    std::memcpy(stream.data(), profile.get(), stream.size());
    RestoreProfileStreamToDefault(stream, 1);
    std::memcpy(static_cast<void*>(profile.get()), stream.data(), stream.size());

    EXPECT_EQ(profile->ConfigInfo.ButtonFuncInfo[3].MenuItemID, 1007); // MUTE again
    // The old macro index must go as well; otherwise the restored button would still carry a
    // reference to a user's macro.
    EXPECT_EQ(profile->ConfigInfo.ButtonFuncInfo[3].MacroKeyInfo.nMacroIndex, 0);
    // The user's macros lie outside ConfigInfo and survive the restore, even though the button
    // that used one is reset.
    EXPECT_EQ(profile->MacroKeyInfoList.nMacroInfoCount, 2);
    EXPECT_EQ(profile->ConfigInfo.HWheelSpeed, 9);
    EXPECT_EQ(profile->ConfigInfo.UseSystemPointerSpeedSetting, 1);
    EXPECT_EQ(profile->ConfigInfo.ApplicationList[100], 0x77);
    EXPECT_EQ(profile->ConfigInfo.VWheelButtonFuncInfo[0].FunctionCode, 99);
    // X and Y of this level are reset while its reserved part is kept, so the filler must write
    // field by field. Assigning a whole level would lose it.
    EXPECT_EQ(profile->ConfigInfo.CPIState[2].Reserved[0], 0x1234);
}

TEST(FactoryDefaults, FillersNeverResizeTheStream) {
    // Shorter than a record: the defaults that fit are written and the length stays the same. The
    // version fills the first four bytes, so it still arrives.
    std::vector<uint8_t> shortStream(100, 0xCC);
    RestoreProfileStreamToDefault(shortStream, 2);
    ASSERT_EQ(shortStream.size(), 100u);
    int32_t version;
    std::memcpy(&version, shortStream.data(), 4);
    EXPECT_EQ(version, 259);

    std::vector<uint8_t> empty;
    // An empty stream is accepted and stays empty, so a caller must size the vector before asking
    // for defaults.
    RestoreTestProfileStreamToDefault(empty);
    EXPECT_TRUE(empty.empty());

    // Ten bytes longer than a record; what lies past the record's end must keep its pattern.
    std::vector<uint8_t> longStream(sizeof(TMouseProfileInfo) + 10, 0xCC);
    RestoreProfileStreamToDefault(longStream, 3);
    EXPECT_EQ(longStream.size(), sizeof(TMouseProfileInfo) + 10);
    EXPECT_EQ(longStream.back(), 0xCC);
}

TEST(FactoryDefaults, TestProfileImage) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    // Unlike FillProfileDefaults, this filler clears the whole record first. None of the 0x33
    // bytes may remain, which the last check shows on a field that gets no default.
    std::memset(static_cast<void*>(profile.get()), 0x33, sizeof *profile);
    FillTestProfileDefaults(*profile);
    const TMOUSECONFIGINFO& config = profile->ConfigInfo;
    EXPECT_EQ(config.ButtonCount, 19);
    ExpectButton(*profile, {0, 3, 4, 3, 1, 5});
    ExpectButton(*profile, {0, 4, 5, 4, 1, 4});
    const auto& notify = config.ButtonFuncInfo[9];
    EXPECT_EQ(notify.FunctionClass, 11);
    EXPECT_EQ(notify.FunctionRowIndex, 14);
    EXPECT_EQ(notify.FunctionCode, 19);
    EXPECT_EQ(notify.MenuItemID, 0);
    // The mask depends on the button index, 9 here, and is compared over its full length.
    const auto mask = GetNotifyMask(9);
    EXPECT_TRUE(std::equal(mask.begin(), mask.end(), notify.NotifyMask));
    EXPECT_EQ(config.ReportRate, 125);
    EXPECT_EQ(config.LEDConfig.R, 255);
    EXPECT_EQ(config.LEDConfig.G, 0);
    EXPECT_EQ(config.LEDConfig.BREATH_SPEED, 2);
    EXPECT_EQ(config.lightEffectOnoff, 0);
    EXPECT_EQ(config.HWheelSpeed, 0); // everything else zeroed first
}

TEST(FactoryDefaults, AllSettingsRecordAndLanguageIndex) {
    // 0804 gives 1 and 0404 gives 2, while 0409 and a code without its own entry, such as 0407,
    // give 0.
    const struct {
        const char* language;
        uint8_t index;
    } cases[] = {{"0409", 0}, {"0804", 1}, {"0404", 2}, {"0407", 0}, {"", 0}};
    for (const auto& c : cases) {
        alignas(8) TALLGAMESINFO settings;
        // With 0x11 throughout beforehand, each 0 expected below proves that the filler wrote it.
        std::memset(&settings, 0x11, sizeof settings);
        FillAllSettingsDefaults(settings, c.language);
        EXPECT_EQ(settings.CurrentLanguage, c.index) << c.language;
        EXPECT_EQ(settings.CurrentGame, 0);
        EXPECT_EQ(settings.Allgameset[0].ItemFlag, 1);
        EXPECT_EQ(settings.Allgameset[4].ItemFlag, 0);
        EXPECT_EQ(settings.Allgameset[4].UseFile, 0);
        EXPECT_EQ(settings.Allgameset[2].FilePath[0], u'\0');
    }
}

TEST(FactoryDefaults, GroupRecordNamesFoldersAndCreatesThem) {
    TestHome home;
    // The trailing separator is deliberate input: the macro folder is joined with another one, so
    // the stored text has two in a row. The file system treats them as one, which is why the
    // folders are found below under the plain path.
    const std::string folder = (home.Root() / "Profiles").string() + "/";
    alignas(8) TProfileSettingGroup group;
    std::memset(&group, 0x22, sizeof group);
    // Besides filling the record this touches the disk. The test makes none of the macro folders
    // itself, so their presence at the end comes from this call.
    FillProfileSettingGroupDefaults(group, {"software\\zrv", "ZRVProfile", folder});
    EXPECT_EQ(group.CurrentProfileGroup, 0);
    EXPECT_EQ(group.ProfileIndexOfProfileGroup[0], 0);
    EXPECT_EQ(group.ProfileIndexOfProfileGroup[1], 1);
    // Items count from 0 and file names from 1, so index 2 holds ZRVProfile3.
    const TProfileSettingItem& third = group.ProfileSettingList[2];
    EXPECT_EQ(ReadFixedText(third.FileName), u"ZRVProfile3.pfd");
    EXPECT_EQ(ReadFixedTextUtf8(third.KeyPath), "software\\zrv");
    EXPECT_EQ(ReadFixedTextUtf8(third.FilePath), folder);
    EXPECT_EQ(ReadFixedTextUtf8(third.MacroFolder),
              folder + "/ZRVProfile3_Macros"); // two separators
    EXPECT_EQ(third.UseFile, 0);
    EXPECT_EQ(third.ItemFlag, 0);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(
            std::filesystem::is_directory(folder + "ZRVProfile" + std::to_string(n) + "_Macros"));
    }
}

TEST(FactoryDefaults, LongPrefixIsCutSoTheNameKeepsNumberAndExtension) {
    EXPECT_EQ(DefaultProfileFileName("ZRVProfile", 1), u"ZRVProfile1.pfd");
    // The limit is 20 characters: 15 of prefix, one digit and four for ".pfd". A 16th letter is
    // dropped from the prefix, so the number that keeps the names apart is never lost.
    EXPECT_EQ(DefaultProfileFileName("ABCDEFGHIJKLMNO", 5), u"ABCDEFGHIJKLMNO5.pfd"); // 20 fits
    EXPECT_EQ(DefaultProfileFileName("ABCDEFGHIJKLMNOP", 5), u"ABCDEFGHIJKLMNO5.pfd");
    const std::u16string cut = DefaultProfileFileName("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4);
    EXPECT_EQ(cut, u"ABCDEFGHIJKLMNO4.pfd");
    EXPECT_EQ(cut.size(), 20u);
}

TEST(FactoryDefaults, PartialResetsOfTheWorkingProfile) {
    auto profile = Defaults(2);
    profile->ConfigInfo.CPIState[4].X = 500;
    // This reset differs from the factory profile: the fifth level is cleared and disabled instead
    // of returning to 16400. The current level of profile 2, index 1, is kept.
    RestoreToDefaultCPISetting(*profile);
    EXPECT_EQ(profile->ConfigInfo.CPIState[3].X, 8200);
    EXPECT_EQ(profile->ConfigInfo.CPIState[4].X, 0);
    EXPECT_EQ(profile->ConfigInfo.CPIState[4].Enabled, 0);
    EXPECT_EQ(profile->ConfigInfo.CurrentCPIIndex, 1);
    EXPECT_EQ(profile->ConfigInfo.UseDiffentXY[3], 0);
    // The separate-axes flag of the fifth level still has its factory value of 1, although the
    // level itself is cleared.
    EXPECT_EQ(profile->ConfigInfo.UseDiffentXY[4], 1);

    RestoreToDefaultLightAndReportAdvancedSetting(*profile);
    // The values are not those of profile 2, which has 500 Hz and green: the rate becomes 125 and
    // the colour red, whichever profile is being worked on.
    EXPECT_EQ(profile->ConfigInfo.ReportRate, 125);
    EXPECT_EQ(profile->ConfigInfo.LEDConfig.R, 255);
    EXPECT_EQ(profile->ConfigInfo.LEDConfig.G, 0);
    EXPECT_EQ(profile->ConfigInfo.LEDConfig.BREATH_SPEED, 3);
}
