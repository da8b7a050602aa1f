// zrvctl rules as a program on the test's own store: what it prints, its exit status for
// bad input, and a damaged stored list that it reports and never writes over (clear excepted).
#include "../profiles/TestHome.h"
#include "ProgramRunner.h"
#include "ScopedEnv.h"
#include "app/DesktopSettings.h"
#include "profiles/RegistryStore.h"
#include "profiles/TDM.h"

#include <gtest/gtest.h>

namespace zrv::testing {
namespace {

// Each call of Rules starts a new zrvctl process, so nothing but the stored list carries over from
// one step of a test to the next.
class ZrvctlRules : public ::testing::Test {
protected:
    ProgramResult Rules(const std::vector<std::string>& args) {
        std::vector<std::string> argv{BuiltProgram("zrvctl"), "rules"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }

    TestHome home_;
    TempFolder runtime_; // no zrvmon of the developer hears about these rules
    // Declared after runtime_, whose path it takes: members are built in this order and destroyed
    // in reverse, so the folder outlives this object.
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
};

TEST_F(ZrvctlRules, AddRemoveAndDefaultShowInTheList) {
    // The steps build on each other, so their order matters. A refused step repeats the list of
    // the step before it, which shows that it changed nothing. Adding "FIREFOX" with 3 replaces
    // the number of the firefox rule but keeps its place and its first spelling, and "steam"
    // removes "Steam": names match without regard to case. "0x4" is listed as 4, while 6 and -1
    // are refused as profile numbers.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string list; // afterwards
    } steps[] = {
        {{"add", "firefox", "2"}, 0, "default\tnone\nrule\tfirefox\t2\n"},
        {{"add", "Steam", "0x4"}, 0, "default\tnone\nrule\tfirefox\t2\nrule\tSteam\t4\n"},
        {{"add", "FIREFOX", "3"}, 0, "default\tnone\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"default", "5"}, 0, "default\t5\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"add", "gimp", "6"}, 1, "default\t5\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"add", "", "1"}, 1, "default\t5\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"add", "a\tb", "1"}, 1, "default\t5\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"add", "gimp"}, 1, "default\t5\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"default", "-1"}, 1, "default\t5\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"remove", "gimp"}, 1, "default\t5\nrule\tfirefox\t3\nrule\tSteam\t4\n"},
        {{"remove", "steam"}, 0, "default\t5\nrule\tfirefox\t3\n"},
        {{"default", "none"}, 0, "default\tnone\nrule\tfirefox\t3\n"},
        {{"clear"}, 0, "default\tnone\n"},
        {{"frobnicate"}, 1, "default\tnone\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.args[0] + (step.args.size() > 1 ? " " + step.args[1] : ""));
        const ProgramResult result = Rules(step.args);
        EXPECT_EQ(result.exitStatus, step.status) << result.err;
        // Checked in both directions: a refusal must say something on stderr, and a success must
        // leave it empty.
        EXPECT_EQ(result.err.empty(), step.status == 0) << result.err;
        const ProgramResult list = Rules({"list"});
        EXPECT_EQ(list.exitStatus, 0) << list.err;
        EXPECT_EQ(list.out, step.list);
    }
}

TEST_F(ZrvctlRules, ADamagedStoredListIsReportedAndKeptUntilCleared) {
    // The 9 is above 5, the highest profile number accepted in the test above.
    const std::string damaged = "firefox\t9\n";
    std::string key;
    {
        // The store is opened in a block of its own so that it is closed before the first zrvctl
        // process starts. The key is copied out because the check at the end needs it again.
        TDM store;
        key = store.FOptionsFromConfigFile.ProfileRegFolder;
        ASSERT_TRUE(
            store.Registry().WriteBinary(HKEY_CURRENT_USER, key, ApplicationRulesValueName,
                                         std::vector<uint8_t>(damaged.begin(), damaged.end())));
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"},
                                                 {"add", "steam", "1"},
                                                 {"remove", "firefox"},
                                                 {"default", "2"}}) {
        SCOPED_TRACE(args[0]);
        const ProgramResult result = Rules(args);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_NE(result.err.find("cannot be read"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("zrvctl rules clear"), std::string::npos) << result.err;
    }
    {
        // Read straight from the database, since the list command refuses this value. The bytes
        // must be the damaged ones exactly, even after add, remove and default have tried to
        // change the list.
        RegistryStore store(home_.Database());
        const auto value = store.ReadValue(HKEY_CURRENT_USER, key, ApplicationRulesValueName);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(std::string(value->Data.begin(), value->Data.end()), damaged);
    }
    EXPECT_EQ(Rules({"clear"}).exitStatus, 0);
    EXPECT_EQ(Rules({"list"}).out, "default\tnone\n");
}

} // namespace
} // namespace zrv::testing
