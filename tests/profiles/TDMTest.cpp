/*
 * Runs TDM against a real registry database, real folders and a config file, all inside a
 * throw-away home. The usual pattern is to build a TDM, change its public records, save through
 * it, and then either look into the database or build another TDM that has to read the state back.
 * FCurrentProfileInfo is a working copy of the current profile: an edit there has to be saved back
 * to the profile's stream before ReadProfileInfo shows it, and saved to the registry or a file
 * before a later TDM can see it. Profile indexes count from 0, while names such as ZRVProfile1.pfd
 * count from 1.
 */
#include "profiles/TDM.h"

#include "TestHome.h"
#include "common/TextFields.h"
#include "profiles/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

using namespace zrv;
using zrv::testing::DefaultProfileKey;
using zrv::testing::TestHome;

namespace {

// GoogleTest builds a new fixture for each test, so no database, folder or setting carries over
// from one test to the next.
class TDMTest : public ::testing::Test {
protected:
    TestHome home;

    // Each call builds a new TDM on the same home, so a second call within a test plays the part
    // of a program restart.
    std::unique_ptr<TDM> Start() { return std::make_unique<TDM>(home.ConfigFile()); }

    // Opens its own store on the database, so the result is what was really written and not what a
    // TDM holds in memory. Looks under DefaultProfileKey, which makes it useless for tests whose
    // config names another folder. Gives an empty optional if there is no such value.
    std::optional<RegistryValue> Stored(const std::string& name) {
        RegistryStore store(home.Database());
        return store.ReadValue(HKEY_CURRENT_USER, DefaultProfileKey, name);
    }
};

// Changes just the record passed in. The caller must save that record back before TDM takes the
// macro into account. The button is an unchecked array index.
void AssignMacro(TMouseProfileInfo& profile, int button, uint16_t macroIndex) {
    TBUTTONFUNCINFO& entry = profile.ConfigInfo.ButtonFuncInfo[button];
    entry.FunctionClass = FunctionClassMacro;
    entry.MacroKeyInfo.nMacroIndex = macroIndex;
}

} // namespace

TEST_F(TDMTest, FirstStartStoresTheRecordsAndCreatesTheFolders) {
    auto dm = Start();
    auto group = Stored(ProfileSettingGroupValueName);
    auto all = Stored(AllSettingsValueName);
    ASSERT_TRUE(group);
    ASSERT_TRUE(all);
    EXPECT_EQ(group->Data.size(), sizeof(TProfileSettingGroup));
    EXPECT_EQ(all->Data.size(), sizeof(TALLGAMESINFO));
    EXPECT_EQ(std::memcmp(group->Data.data(), &dm->FProfileSettingGroup, group->Data.size()), 0);
    // The profiles exist in memory only.
    EXPECT_FALSE(Stored("ZRVProfile1.pfd"));
    // The defaults give profile N a CurrentCPIIndex of N, so index 2 holds 2. Later tests rely on
    // this to tell which profile a record came from.
    for (int index = 0; index < ProfileCount; ++index) {
        alignas(8) TMouseProfileInfo profile;
        ASSERT_TRUE(dm->ReadProfileInfo(profile, index));
        EXPECT_EQ(profile.ProfileHeader.FFileVersion, 259);
        EXPECT_EQ(profile.ConfigInfo.CurrentCPIIndex, index);
        EXPECT_FALSE(dm->IsProfileChanged(index));
    }
    EXPECT_TRUE(std::filesystem::is_directory(home.ProfileFolder()));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(std::filesystem::is_directory(home.ProfileFolder() /
                                                  ("ZRVProfile" + std::to_string(n) + "_Macros")));
    }
    EXPECT_EQ(dm->FProfileIndex, 0);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.LEDConfig.G, 255); // profile 1 is current
    EXPECT_EQ(dm->uiProfileGame3.FilePath(), home.ProfileFolder().string() + "/");
    EXPECT_EQ(dm->uiProfileGame3.FileName(), "ZRVProfile3.pfd");
}

// FProfileIndex alone is changed, not CurrentGame, so the save has to carry the index into the
// settings record as well as into the store.
TEST_F(TDMTest, StoredCurrentGameIsTheCurrentProfileAtStart) {
    {
        // The inner scope destroys this TDM before the next one starts, which leaves the database
        // as the way for the 3 to get across.
        auto dm = Start();
        dm->FProfileIndex = 3;
        dm->SaveBackAllProfileSettingInfo();
    }
    auto dm = Start();
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 3);
    EXPECT_EQ(dm->FProfileIndex, 3);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3); // profile 4
}

TEST_F(TDMTest, ConfigIniNamesTheKeyFoldersAndPrefix) {
    // Written before Start() so that the names are in force from the first load.
    home.WriteConfig("[options]\nProfileRegFolder=zrvgmmouse\nprofileFolder=Mouse\n"
                     "profilePrefix=Game\nprofileMacroFolder=Macros\n");
    auto dm = Start();
    // Stored() would look under the default key, so the value is read here with its key spelled
    // out. The folder from the config ends up below "software\".
    RegistryStore store(home.Database());
    EXPECT_TRUE(store.ReadValue(HKEY_CURRENT_USER, "software\\zrvgmmouse", AllSettingsValueName));
    EXPECT_EQ(dm->uiProfileGame2.FileName(), "Game2.pfd");
    EXPECT_EQ(dm->GetPersonalDocumentMacroDatabasePath(),
              (home.Documents() / "Mouse" / "Macros" / "MacroSet.MSDB").string());
    EXPECT_TRUE(std::filesystem::is_directory(home.Documents() / "Mouse" / "Macros"));
}

TEST_F(TDMTest, DocumentsFolderFollowsXdgSettings) {
    const auto custom = home.Root() / "Docs Here";
    std::filesystem::create_directories(home.Root() / ".config");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // TDM starts. The line tests several things at once: a comment to skip, quotes to strip, $HOME
    // to expand and a space inside the folder name.
    std::ofstream(home.Root() / ".config" / "user-dirs.dirs")
        << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs Here\"\n";
    auto dm = Start();
    EXPECT_EQ(dm->GetPersonalDocumentProfilePath(), (custom / "ZRVProfile").string() + "/");

    // The environment variable wins over user-dirs.dirs, and the path is worked out on each call,
    // since the same TDM now answers differently. The variable outlives this test in the process;
    // the next TestHome unsets it.
    setenv("XDG_DOCUMENTS_DIR", (home.Root() / "env-docs").c_str(), 1);
    EXPECT_EQ(dm->GetPersonalDocumentProfilePath(),
              (home.Root() / "env-docs" / "ZRVProfile").string() + "/");
}

TEST_F(TDMTest, SwitchingProfilesAndGroups) {
    auto dm = Start();
    EXPECT_TRUE(dm->SwitchToProfile(2));
    EXPECT_EQ(dm->FProfileIndex, 2);
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 2);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 2);
    // Indexes run from 0 to 4. A refused switch returns false and leaves profile 2 current.
    EXPECT_FALSE(dm->SwitchToProfile(5));
    EXPECT_FALSE(dm->SwitchToProfile(-1));
    EXPECT_EQ(dm->FProfileIndex, 2);
    // Choosing a group also chooses a profile: by default group 1 names profile index 1, so the
    // current index moves from 2 to 1.
    EXPECT_TRUE(dm->SwitchToProfileGroup(1));
    EXPECT_EQ(dm->FProfileIndex, 1);
    EXPECT_EQ(dm->FProfileGroupIndex, 1);
    EXPECT_EQ(dm->FProfileSettingGroup.CurrentProfileGroup, 1);
    EXPECT_FALSE(dm->SwitchToProfileGroup(2));
    // Nothing of this was saved.
    alignas(8) TALLGAMESINFO stored;
    // Stored() returns a temporary that lives until the end of this statement, so the bytes have
    // to be copied out within it.
    std::memcpy(&stored, Stored(AllSettingsValueName)->Data.data(), sizeof stored);
    EXPECT_EQ(stored.CurrentGame, 0);
}

TEST_F(TDMTest, WriteBackSaveAndChangedFlags) {
    auto dm = Start();
    dm->SwitchToProfile(1);
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 1000;
    // Does both steps at once: copies the working record into the stream of profile index 1 and
    // writes that to the store. The changed flag is set by this and is not cleared by the save.
    dm->SaveCurrentProfileInfoToRegistry();
    EXPECT_TRUE(dm->IsProfileChanged(1));
    EXPECT_FALSE(dm->IsProfileChanged(0));
    auto stored = Stored("ZRVProfile2.pfd");
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::memcmp(stored->Data.data(), &dm->FCurrentProfileInfo, stored->Data.size()), 0);

    // The first TDM is still alive with its flag set. The new one reads the rate from the store
    // but starts with a clear flag, because the flag is not part of what is saved.
    auto again = Start();
    TMouseProfileInfo loaded;
    again->ReadProfileInfo(loaded, 1);
    EXPECT_EQ(loaded.ConfigInfo.ReportRate, 1000);
    EXPECT_FALSE(again->IsProfileChanged(1));
}

TEST_F(TDMTest, RestoreOperationsSetTheirFlags) {
    auto dm = Start();
    dm->SwitchToProfile(4);
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 250;
    dm->SaveBackToCurrentProfileInfo();
    // Cleared by hand so that the flag seen below can only come from the restore.
    dm->SetProfileChanged(4, false);
    dm->RestoreCurrentProfileInfoToDefault();
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 500);
    EXPECT_TRUE(dm->IsProfileChanged(4));

    EXPECT_FALSE(dm->RestoreProfileInfoToDefault(5));
    EXPECT_TRUE(dm->RestoreProfileInfoToDefault(0));
    EXPECT_TRUE(dm->IsProfileChanged(0));
    EXPECT_FALSE(dm->IsProfileChanged(1));

    // The group's profile is not the current one: its stream is restored, flag untouched.
    EXPECT_TRUE(dm->RestoreProfileGroupToDefault(1));
    // Group 1 names profile index 1 while index 4 is current, so this restore takes the path that
    // leaves the flag alone.
    EXPECT_FALSE(dm->IsProfileChanged(1));

    // Index 1 still had a clear flag up to here, so the loop shows that this call sets flags
    // itself, also for profiles that are not current.
    dm->RestoreAllProfileInfoToDefault();
    for (int index = 0; index < ProfileCount; ++index) {
        EXPECT_TRUE(dm->IsProfileChanged(index));
    }
}

// Profile index 0 uses macro 2 on two buttons and index 2 uses macro 0 on one, which gives {2, 0}:
// the repeat is dropped, the order is that of first use and not sorted, and 0 counts as a real
// macro.
TEST_F(TDMTest, MacroIndexListHoldsEachIndexOnceInOrderOfUse) {
    auto dm = Start();
    auto profile = std::make_unique<TMouseProfileInfo>();
    dm->ReadProfileInfo(*profile, 0);
    AssignMacro(*profile, 3, 2);
    AssignMacro(*profile, 5, 2);
    dm->SaveBackToProfileInfo(*profile, 0);
    dm->ReadProfileInfo(*profile, 2);
    AssignMacro(*profile, 4, 0);
    AssignMacro(*profile, 16, 7); // beyond ButtonCount 13: not counted
    dm->SaveBackToProfileInfo(*profile, 2);
    EXPECT_EQ(dm->GetAllProfilesMacroIndexList(), (std::vector<int>{2, 0}));
}

TEST_F(TDMTest, StoredGroupOutsideTheTwoGroupsMeansGroupZero) {
    {
        auto dm = Start();
        // Only groups 0 and 1 exist. The 7 is stored as it is, and the next start has to turn it
        // into 0.
        dm->FProfileSettingGroup.CurrentProfileGroup = 7;
        dm->SaveProfileGroupSettingInfoToRegistry();
    }
    auto dm = Start();
    EXPECT_EQ(dm->FProfileGroupIndex, 0);
    EXPECT_EQ(dm->FProfileIndex, 0);
    // A group entry naming no profile selects the first one.
    dm->FProfileSettingGroup.ProfileIndexOfProfileGroup[1] = 12;
    // Unlike a bad group number, a bad profile number inside a valid group is not refused: the
    // call returns true and 12 becomes profile index 0.
    EXPECT_TRUE(dm->SwitchToProfileGroup(1));
    EXPECT_EQ(dm->FProfileIndex, 0);
}

// The stored four bytes land on FFileVersion at the front of the record. ButtonCount lies beyond
// them and stays 0 instead of taking its default, so a short value is neither padded nor replaced
// by defaults.
TEST_F(TDMTest, ShortStoredProfileFillsOnlyTheFrontOfTheRecord) {
    {
        RegistryStore store(home.Database());
        int32_t version = 259;
        std::vector<uint8_t> shortValue(reinterpret_cast<uint8_t*>(&version),
                                        reinterpret_cast<uint8_t*>(&version) + 4);
        // Has to be stored before Start(), as TDM loads the profiles while it is being built.
        store.WriteBinary(HKEY_CURRENT_USER, DefaultProfileKey, "ZRVProfile1.pfd", shortValue);
    }
    auto dm = Start();
    EXPECT_EQ(dm->uiProfileGame1.Stream().size(), 4u);
    EXPECT_EQ(dm->FCurrentProfileInfo.ProfileHeader.FFileVersion, 259);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ButtonCount, 0);
}

// Takes three starts: the first marks profile 2 as kept in a file, the second finds no file and
// writes the defaults, the third must load the edited file.
TEST_F(TDMTest, ProfileKeptInAFileIsCreatedThenLoaded) {
    {
        auto dm = Start();
        dm->FProfileSettingGroup.ProfileSettingList[1].UseFile = 1;
        dm->SaveProfileGroupSettingInfoToRegistry();
    }
    const auto file = home.ProfileFolder() / "ZRVProfile2.pfd";
    {
        auto dm = Start();
        ASSERT_TRUE(std::filesystem::exists(file)); // defaults written to the file
        EXPECT_EQ(std::filesystem::file_size(file), sizeof(TMouseProfileInfo));
        dm->SwitchToProfile(1);
        dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 17;
        dm->SaveBackToCurrentProfileInfo();
        dm->SaveCurrentProfileInfoToFile();
    }
    auto dm = Start();
    alignas(8) TMouseProfileInfo profile;
    dm->ReadProfileInfo(profile, 1);
    // No step here saves this profile to the registry, so the 17 has to come from the file.
    EXPECT_EQ(profile.ConfigInfo.PointerSpeed, 17);
}

TEST_F(TDMTest, ProfileFileThatCannotBeSavedOrReadIsReported) {
    // Where profile 2 is kept, in three states: fine, a folder that cannot be created (a plain
    // file is in its place; this holds for root too) and a folder where the file belongs.
    const auto plainFile = home.Root() / "plain";
    std::ofstream(plainFile) << "not a folder";
    const auto good = home.Root() / "good";
    const auto folderInPlace = home.Root() / "taken";
    std::filesystem::create_directories(good);
    std::filesystem::create_directories(folderInPlace / "ZRVProfile2.pfd");
    const struct {
        const char* name;
        std::filesystem::path folder;
        const char* expected; // empty: no problem
    } cases[] = {
        {"good", good, ""},
        {"folder cannot be created", plainFile / "sub", "could not be saved"},
        {"a folder where the file belongs", folderInPlace, "could not be saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The cases share one home, so this start still finds the folder of the case before
            // and may report it. That is why the problems are checked on the next TDM.
            auto dm = Start();
            TProfileSettingItem& item = dm->FProfileSettingGroup.ProfileSettingList[1];
            item.UseFile = 1;
            WriteFixedText(item.FilePath, FromUtf8(c.folder.string() + "/"));
            dm->SaveProfileGroupSettingInfoToRegistry();
        }
        // A profile that cannot be stored must not stop the start; the trouble is collected in
        // StoreProblems() instead of being thrown.
        auto dm = Start();
        if (*c.expected == '\0') {
            EXPECT_TRUE(dm->StoreProblems().empty());
            EXPECT_TRUE(std::filesystem::is_regular_file(c.folder / "ZRVProfile2.pfd"));
            continue;
        }
        // ASSERT rather than EXPECT, because front() on an empty list is undefined.
        ASSERT_EQ(dm->StoreProblems().size(), 1u);
        const std::string& told = dm->StoreProblems().front();
        // The message counts profiles from 1, so list index 1 is told as "profile 2".
        EXPECT_NE(told.find("profile 2"), std::string::npos) << told;
        EXPECT_NE(told.find(c.expected), std::string::npos) << told;
        EXPECT_NE(told.find(c.folder.string()), std::string::npos) << told;
        // The profile is there in memory with its defaults.
        alignas(8) TMouseProfileInfo profile;
        dm->ReadProfileInfo(profile, 1);
        EXPECT_EQ(profile.ProfileHeader.FFileVersion, ProfileFileVersion);
    }
}

// The key exists after Start() because the first start stores its records there, so the ID can be
// written.
TEST_F(TDMTest, ActiveProfileIdIsWrittenOnlyIntoAnExistingKey) {
    home.WriteConfig("[options]\nProfileRegFolder=zrvgmmouse\n");
    auto dm = Start();
    EXPECT_TRUE(dm->SaveActiveProfileId(3));
    RegistryStore store(home.Database());
    auto value = store.ReadValue(HKEY_CURRENT_USER, "software\\zrvgmmouse", "ProfileID");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, REG_DWORD);
    // A DWORD is kept as four bytes with the lowest first, so 3 becomes 3, 0, 0, 0.
    EXPECT_EQ(value->Data, (std::vector<uint8_t>{3, 0, 0, 0}));

    // The folder is looked up at the time of the call. The refused write must not create the key
    // as a side effect.
    dm->FOptionsFromConfigFile.ProfileRegFolder = "software\\elsewhere";
    EXPECT_FALSE(dm->SaveActiveProfileId(1));
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "software\\elsewhere"));
}

TEST_F(TDMTest, ChangingTheCurrentFileRepointsStreamAndItem) {
    auto dm = Start();
    const std::string folder = (home.Root() / "elsewhere").string();
    // Created first, since a profile's SetFilePath ignores a folder that does not exist.
    std::filesystem::create_directories(folder);
    // The path is split at its last separator: the name goes to FileName, the rest keeps its
    // closing slash. Index 0 is current after a first start, hence uiProfileGame1 and list item 0.
    EXPECT_TRUE(dm->ChangeCurrentProfileFileNameAndPath(folder + "/mine.pfd"));
    EXPECT_EQ(dm->uiProfileGame1.FileName(), "mine.pfd");
    EXPECT_EQ(dm->uiProfileGame1.FilePath(), folder + "/");
    const TProfileSettingItem& item = dm->FProfileSettingGroup.ProfileSettingList[0];
    EXPECT_EQ(ReadFixedText(item.FileName), u"mine.pfd");
}

TEST_F(TDMTest, TestAndDefaultImagesAreFilledButNeverSaved) {
    auto dm = Start();
    dm->InitTestDefaultValue();
    // The test image differs from the normal defaults, which have 13 buttons, so a mix-up of the
    // two would show.
    EXPECT_EQ(dm->FTestProfileInfo.ConfigInfo.ButtonCount, 19);
    EXPECT_EQ(dm->FDefaultProfileInfo.ConfigInfo.LEDConfig.G, 255);
    EXPECT_FALSE(Stored(TestProfileValueName));
    EXPECT_FALSE(Stored(DefaultProfileValueName));
}

TEST_F(TDMTest, RecordedMacroRoundTrip) {
    auto dm = Start();
    TMACROKEYINFO macro{};
    macro.MacroListCount = 3;
    macro.nMacroIndex = 9;
    dm->SaveBackRecordMacroInfoToRegistry(macro);
    auto again = Start();
    // The recorded macro is loaded on request here, into a TDM that did not see it being saved.
    again->LoadRecordMacroInfoFromRegistry();
    EXPECT_EQ(again->FRecordMacroInfo.MacroListCount, 3);
    EXPECT_EQ(again->FRecordMacroInfo.nMacroIndex, 9);
}

namespace {

// Returns -1 for a value that is missing or not exactly one record long. A wiped profile then
// fails both the equality and the greater-than-zero checks, and the copy cannot read past the
// data.
int StoredReportRate(const std::optional<RegistryValue>& value) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    if (!value || value->Data.size() != sizeof(TMouseProfileInfo)) {
        return -1;
    }
    std::memcpy(static_cast<void*>(profile.get()), value->Data.data(), value->Data.size());
    return profile->ConfigInfo.ReportRate;
}

} // namespace

// The monitor gives back the profile streams; every operation that needs one afterwards
// must see the stored profile, never an empty stream (an empty stream saved would wipe the
// user's profile from the store).
TEST_F(TDMTest, ReleasedProfileStreamsAreReadAgainWhenNeeded) {
    {
        // Stores profile 2 with rate 1000 and macro 7. The default rate is 500, so a profile
        // silently refilled with defaults is told apart from one that was read again.
        auto editor = Start();
        editor->SwitchToProfile(1);
        editor->FCurrentProfileInfo.ConfigInfo.ReportRate = 1000;
        AssignMacro(editor->FCurrentProfileInfo, 0, 7);
        editor->SaveCurrentProfileInfoToRegistry();
    }
    // The operation runs right after the streams were released, then the check looks at the
    // outcome. Where the operation is empty, the check itself makes the call that needs the
    // stream.
    struct Case {
        const char* name;
        std::function<void(TDM&)> operation;
        std::function<void(TDM&)> check;
    };
    auto readRate = [](TDM& dm, int index) {
        auto profile = std::make_unique<TMouseProfileInfo>();
        EXPECT_TRUE(dm.ReadProfileInfo(*profile, index));
        return profile->ConfigInfo.ReportRate;
    };
    const Case cases[] = {
        {"switch", [](TDM& dm) { dm.SwitchToProfile(1); },
         [](TDM& dm) { EXPECT_EQ(dm.FCurrentProfileInfo.ConfigInfo.ReportRate, 1000); }},
        {"read", [](TDM&) {}, [&](TDM& dm) { EXPECT_EQ(readRate(dm, 1), 1000); }},
        {"save one", [](TDM& dm) { dm.SaveProfileInfoToRegistry(1); },
         [&](TDM&) { EXPECT_EQ(StoredReportRate(Stored("ZRVProfile2.pfd")), 1000); }},
        {"save all", [](TDM& dm) { dm.SaveBackAllProfileInfoToRegistry(); },
         [&](TDM&) {
             EXPECT_EQ(StoredReportRate(Stored("ZRVProfile2.pfd")), 1000);
             for (int n = 1; n <= ProfileCount; ++n) {
                 // The editor saved profile 2 alone. The other profiles must still be written as
                 // whole records, not as the empty streams left by the release.
                 EXPECT_GT(StoredReportRate(Stored("ZRVProfile" + std::to_string(n) + ".pfd")), 0)
                     << "profile " << n;
             }
         }},
        {"restore", [](TDM& dm) { dm.RestoreProfileInfoToDefault(1); },
         [&](TDM& dm) {
             // The restored defaults stay in memory: the macro list case that follows still finds
             // macro 7 in the store.
             EXPECT_EQ(readRate(dm, 1), 500);
             EXPECT_EQ(dm.uiProfileGame2.Stream().size(), sizeof(TMouseProfileInfo));
         }},
        {"macro list", [](TDM&) {},
         [](TDM& dm) { EXPECT_EQ(dm.GetAllProfilesMacroIndexList(), std::vector<int>{7}); }},
        {"reload current", [](TDM& dm) { dm.LoadCurrentProfileInfoFromRegistry(); },
         [](TDM& dm) {
             EXPECT_EQ(dm.CurrentProfileStream().Stream().size(), sizeof(TMouseProfileInfo));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new TDM for each case, but one shared store, so a case that damaged profile 2 there
        // would also upset the ones after it.
        auto dm = Start();
        dm->ReleaseProfileStreams();
        for (int index = 0; index < ProfileCount; ++index) {
            EXPECT_TRUE(dm->IsProfileStreamReleased(index));
        }
        // Makes sure the stream is really gone; otherwise the case could pass without anything
        // being read again.
        EXPECT_TRUE(dm->uiProfileGame2.Stream().empty());
        c.operation(*dm);
        c.check(*dm);
    }
}

TEST_F(TDMTest, ProfileWithUnsavedChangesKeepsItsStream) {
    auto dm = Start();
    dm->SwitchToProfile(3);
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 125;
    // The 125 now exists in the stream but not in the store, so releasing that stream would lose
    // the edit.
    dm->SaveBackToCurrentProfileInfo();
    dm->ReleaseProfileStreams();
    EXPECT_FALSE(dm->IsProfileStreamReleased(3));
    EXPECT_TRUE(dm->IsProfileStreamReleased(0));
    auto profile = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm->ReadProfileInfo(*profile, 3));
    EXPECT_EQ(profile->ConfigInfo.ReportRate, 125);
}
