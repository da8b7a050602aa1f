// zrvctl's profile store commands, run as a user would, in a temporary home.
#include "profiles/AtomicFile.h"
#include "profiles/TDM.h"

#include "ProgramRunner.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace zrv;
using zrv::testing::DefaultProfileKey;
using zrv::testing::TestHome;

namespace {

struct CommandRun {
    int status;
    std::string output; // stdout and stderr
};

// Puts "profile" before the given arguments, so {"switch", "3"} runs as "zrvctl profile switch 3".
// The two output streams are joined, stdout first, so their order in time is lost.
CommandRun Zrvctl(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{zrv::testing::BuiltProgram("zrvctl"), "profile"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const zrv::testing::ProgramResult run = zrv::testing::RunProgram(argv);
    return {run.exitStatus, run.out + run.err};
}

// GoogleTest builds a new fixture for each test, so no test sees the settings or files another one
// left in its TestHome.
class ZrvctlProfileTest : public ::testing::Test {
protected:
    TestHome home;
    std::string File(const std::string& name) { return (home.Root() / name).string(); }
};

} // namespace

TEST_F(ZrvctlProfileTest, SwitchIsSavedAndListed) {
    ASSERT_EQ(Zrvctl({"switch", "3"}).status, 0);
    const CommandRun list = Zrvctl({"list"});
    ASSERT_EQ(list.status, 0) << list.output;
    // The spaces belong to the text being sought: a change to the column widths of the list breaks
    // this check.
    EXPECT_NE(list.output.find("3      yes"), std::string::npos) << list.output;
    RegistryStore store(home.Database());
    auto id = store.ReadValue(HKEY_CURRENT_USER, DefaultProfileKey, "ProfileID");
    ASSERT_TRUE(id);
    // Users count profiles from 1 and the store counts from 0: "switch 3" saves 3 - 1 = 2, as four
    // bytes with the lowest first.
    EXPECT_EQ(id->Data, (std::vector<uint8_t>{2, 0, 0, 0}));
    TDM dm(home.ConfigFile());
    EXPECT_EQ(dm.FProfileIndex, 2);
}

TEST_F(ZrvctlProfileTest, SwitchThatCannotBeStoredFails) {
    // A file where the settings folder belongs: the settings database cannot be opened.
    std::filesystem::create_directories(home.Database().parent_path().parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is in place before
    // zrvctl starts. Without the folders made above, it would not be created, and nothing would
    // report that.
    std::ofstream(home.Database().parent_path()) << "not a folder";
    const CommandRun run = Zrvctl({"switch", "3"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.find("is current"), std::string::npos) << run.output;
}

TEST_F(ZrvctlProfileTest, ExportImportAndVersionErrors) {
    ASSERT_EQ(Zrvctl({"export", "2", File("two.pfd")}).status, 0);
    // An exported profile is the bare bytes of the struct, with no header or padding around them.
    EXPECT_EQ(std::filesystem::file_size(File("two.pfd")), sizeof(TMouseProfileInfo));
    const CommandRun imported = Zrvctl({"import", File("two.pfd")});
    EXPECT_EQ(imported.status, 0) << imported.output;

    // The length is given because the data contains zero bytes, which would end an ordinary C
    // string early.
    std::ofstream(File("old.pfd"), std::ios::binary).write("\x02\x01\x00\x00", 4);
    const CommandRun refused = Zrvctl({"import", File("old.pfd")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("GAMING MOUSE PROFILE VERSION INCORRECT!"), std::string::npos);

    // Nothing creates the folder "missing", so the file cannot be opened. The message speaks of
    // permission in this case too.
    const CommandRun blocked = Zrvctl({"export", "1", File("missing/deeper/x.pfd")});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.output.find("No permission to save file!"), std::string::npos);
}

TEST_F(ZrvctlProfileTest, DefaultShowAndReset) {
    ASSERT_EQ(Zrvctl({"default", "2", File("factory2.pfd")}).status, 0);
    const auto bytes = ReadWholeFile(File("factory2.pfd"));
    // Must stop the test on a mismatch: the memcpy below would read past the end of a shorter
    // file.
    ASSERT_EQ(bytes.size(), sizeof(TMouseProfileInfo));
    alignas(8) TMouseProfileInfo profile;
    std::memcpy(&profile, bytes.data(), bytes.size());
    EXPECT_EQ(profile.ConfigInfo.CurrentCPIIndex, 1);
    EXPECT_EQ(profile.ConfigInfo.LEDConfig.G, 255);

    const CommandRun show = Zrvctl({"show", "2"});
    EXPECT_EQ(show.status, 0);
    EXPECT_NE(show.output.find("ZOOM IN"), std::string::npos) << show.output;

    EXPECT_EQ(Zrvctl({"reset", "all"}).status, 0);
    RegistryStore store(home.Database());
    // "reset all" has to leave a stored value for each of the five profiles, ZRVProfile1.pfd to
    // ZRVProfile5.pfd.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(store.ReadValue(HKEY_CURRENT_USER, DefaultProfileKey,
                                    "ZRVProfile" + std::to_string(n) + ".pfd"));
    }
}

TEST_F(ZrvctlProfileTest, BadArgumentsAreRefused) {
    // 0 and 6 lie just outside the range 1 to 5. The others are a word for a number, too few or
    // too many arguments, and an unknown command.
    const std::vector<std::vector<std::string>> cases{
        {"switch", "0"},    {"switch", "6"}, {"switch", "x"}, {"reset"},
        {"show", "1", "2"}, {"export", "1"}, {"frobnicate"}};
    for (const auto& arguments : cases) {
        const CommandRun run = Zrvctl(arguments);
        // The loop shares one line for all cases, so the arguments are printed to tell which one
        // failed.
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(run.output.empty()) << ::testing::PrintToString(arguments);
    }
    EXPECT_EQ(Zrvctl({"list", "--help"}).status, 0);
}
