// zrvctl apply on the test's own store against the virtual mouse: what it writes, what it
// prints and its exit status with and without a mouse.
#include "ApplyFixture.h"

#include "common/Messages.h"
#include "platform/MessageBus.h"

#include <QCoreApplication>

#include <future>

#include <algorithm>
#include <cstdlib>

namespace zrv::testing {
namespace {

using Lines = std::vector<std::string>;

// The address is the profile's index times 256 plus an offset within that profile's 256 bytes. For
// index 2, Write(2 * 256 + 144, 77) gives "write 656 77", which must match a line of the mouse's
// log character for character.
std::string Write(uint32_t address, uint32_t length) {
    return "write " + std::to_string(address) + " " + std::to_string(length);
}

class ZrvctlApply : public ApplyTest {
protected:
    void SetUp() override {
        // The base class runs first here because home_ is used further down. TearDown goes the
        // other way round and clears both variables before the base class takes its part down.
        ApplyTest::SetUp();
        // Neither the developer's desktop nor a running zrvmon may be touched.
        setenv("ZRV_POINTER_BACKEND", "none", 1);
        setenv("XDG_RUNTIME_DIR", home_->Root().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ZRV_POINTER_BACKEND");
        unsetenv("XDG_RUNTIME_DIR");
        ApplyTest::TearDown();
    }

    ProgramResult Zrvctl(const std::vector<std::string>& args) {
        std::vector<std::string> argv{BuiltProgram("zrvctl"), "apply"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }
    ProgramResult ZrvctlProfile(const std::vector<std::string>& args) {
        std::vector<std::string> argv{BuiltProgram("zrvctl"), "profile"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }
};

// Recognizes a button table by its length alone, so it finds one for whichever profile it was
// written. The blank in front of 77 keeps a length such as 177 from matching.
bool WritesAButtonTable(const Lines& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("write ") && line.ends_with(" 77");
    });
}

// A store that no Apply has written yet.
class ZrvctlFirstApply : public ZrvctlApply {
protected:
    bool StartsInStepWithTheMouse() const override { return false; }
};

// Follows one profile through import and two Applies. The mouse's tables at index 0 first equal
// the store's, differ once the import has changed the store alone, and are equal again after an
// Apply without --all. So a plain Apply has to notice by itself that a profile is due.
TEST_F(ZrvctlFirstApply, AnImportedProfileIsWrittenByAPlainApply) {
    ASSERT_EQ(Zrvctl({}).exitStatus, 0); // the first Apply writes all five
    const std::string file = (home_->Root() / "two.pfd").string();
    ASSERT_EQ(ZrvctlProfile({"export", "2", file}).exitStatus, 0);
    // This equality has to hold before the import. Without it, the inequality below could come
    // from an incomplete first Apply and would say nothing about the import.
    ASSERT_EQ(ProfileTablesInMouse(0), ProfileTablesOfStore(*ReloadedStore(), 0));
    const ProgramResult imported = ZrvctlProfile({"import", file});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    // Profile 3's buttons and colours are not profile 1's.
    ASSERT_NE(ProfileTablesInMouse(0), ProfileTablesOfStore(*ReloadedStore(), 0));

    // The log keeps growing over all runs of the test, so its length is taken before each Apply
    // and only the lines added after it are looked at.
    size_t before = Log().size();
    const ProgramResult applied = Zrvctl({});
    ASSERT_EQ(applied.exitStatus, 0) << applied.err;
    const Lines writes = LogSince(before);
    EXPECT_NE(std::find(writes.begin(), writes.end(), Write(144, 77)), writes.end());
    EXPECT_EQ(ProfileTablesInMouse(0), ProfileTablesOfStore(*ReloadedStore(), 0));

    before = Log().size();
    // With nothing changed since the last Apply, no button table may be sent again, yet the run
    // still ends with its notify line.
    ASSERT_EQ(Zrvctl({}).exitStatus, 0);
    const Lines again = LogSince(before);
    EXPECT_FALSE(WritesAButtonTable(again)) << "nothing of a profile is due any more";
    EXPECT_EQ(again.back(), "notify 1 0");
}

TEST_F(ZrvctlApply, AllWritesEveryProfileAndPrintsIt) {
    const ProgramResult result = Zrvctl({"--all"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const Lines log = Log();
    for (int p = 0; p < ProfileCount; ++p) {
        // For p = 1 the four lines expected in a row are "write 400 77", "write 497 10", "write
        // 335 42" and "write 73 1". The last address is 72 + p and lies outside the 256-byte step
        // of the others.
        const auto buttons = std::find(log.begin(), log.end(), Write(p * 256 + 144, 77));
        ASSERT_NE(buttons, log.end()) << p;
        EXPECT_EQ(Lines(buttons, buttons + 4),
                  (Lines{Write(p * 256 + 144, 77), Write(p * 256 + 241, 10),
                         Write(p * 256 + 79, 42), Write(72 + p, 1)}));
        EXPECT_NE(result.out.find("buttons of profile " + std::to_string(p)), std::string::npos);
    }
    EXPECT_EQ(log.back(), "notify 1 0");
    EXPECT_NE(result.out.find("update-mark 1"), std::string::npos) << result.out;
}

// The fixture's default start, which ZrvctlFirstApply overrides, leaves no profile due. An Apply
// without --all therefore sends no table of 77 bytes, but it still ends with the notify line.
TEST_F(ZrvctlApply, WithoutAllOnlyTheFixedPartIsDue) {
    const ProgramResult result = Zrvctl({});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    for (const auto& line : Log()) {
        EXPECT_EQ(line.find(" 77"), std::string::npos) << "no button table expected: " << line;
    }
    EXPECT_EQ(Log().back(), "notify 1 0");
}

TEST_F(ZrvctlApply, NoMouseWarnsSavesAndExitsTwo) {
    ASSERT_EQ(Control({"unplug"}).exitStatus, 0);
    const ProgramResult result = Zrvctl({"--all"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"),
              std::string::npos)
        << result.err;
    // Nothing reached the mouse, but the profile must still be in the store: exit status 2 means
    // not sent, not that the settings were lost.
    EXPECT_TRUE(Log().empty());
    RegistryStore store(home_->Database());
    EXPECT_TRUE(
        store.ReadValue(HKEY_CURRENT_USER, zrv::testing::DefaultProfileKey, "ZRVProfile1.pfd"));
}

TEST_F(ZrvctlApply, RefusedValueIsNamedAndNothingFollows) {
    EditProfile(2, [](TMouseProfileInfo& profile) { profile.ConfigInfo.CPILevel = 300; });
    // zrvctl runs as a program of its own and reads the store, so the edit made in this process
    // has to be saved before it can be seen there.
    dm_->SaveBackAllProfileInfoToRegistry();
    const ProgramResult result = Zrvctl({"--all"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("CPILevel"), std::string::npos) << result.err;
    const Lines log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), Write(2 * 256 + 144, 77)), 0);
    // "write 73 1" is the fourth and last write for index 1. As the log's final line it shows that
    // the profile before the refused one was finished, and that not even the closing notify was
    // sent.
    EXPECT_EQ(log.back(), Write(72 + 1, 1)) << "profile 1 was the last one written";
}

TEST_F(ZrvctlApply, RunningMonitorIsToldToReloadWithTheCurrentProfile) {
    ASSERT_TRUE(dm_->SwitchToProfile(3));
    dm_->SaveBackAllProfileSettingInfo();
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    MessageBus monitor(MonitorWindowClass);
    std::vector<MonitorMessage> received;
    monitor.setHandler([&](uint32_t message, int64_t wParam, int64_t lParam) -> int64_t {
        received.push_back({message, wParam, lParam});
        return 0;
    });
    ASSERT_TRUE(monitor.listen());

    // zrvctl runs on a second thread because this one has to keep processing Qt events while the
    // program is running. The monitor's handler fills received from that loop, and get() is called
    // only once the future is ready.
    auto run = std::async(std::launch::async, [this] { return Zrvctl({}); });
    while (run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(run.get().exitStatus, 0);
    // Comparing the whole vector also fails on a second message. The 3 in lParam is the profile
    // switched to and saved at the top of the test.
    EXPECT_EQ(received, (std::vector<MonitorMessage>{{MSG_MON_RELOAD_PROFILES, 1, 3}}));
}

TEST_F(ZrvctlApply, BadArgumentsAreRefused) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--everything"}, std::vector<std::string>{"3"}}) {
        const ProgramResult result = Zrvctl(args);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_FALSE(result.err.empty());
    }
    EXPECT_EQ(Zrvctl({"--help"}).exitStatus, 0);
    // Neither the two refused calls nor --help may send the mouse anything.
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace zrv::testing
