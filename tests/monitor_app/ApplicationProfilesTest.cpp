// Profiles per application end to end: zrvmon under Xvfb against the virtual mouse, with two
// small X clients that take the focus in turn (the test sets _NET_ACTIVE_WINDOW as a window
// manager would; none runs). The rules come from zrvctl, as a user sets them.
#include "../profiles/TestHome.h"
#include "FocusWindows.h"
#include "MonitorProcess.h"
#include "QtTestSupport.h"
#include "ScopedEnv.h"
#include "VirtualMouseFixture.h"
#include "XvfbServer.h"
#include "common/Messages.h"
#include "device/DeviceMemoryMap.h"
#include "platform/RuntimeDir.h"
#include "profiles/TDM.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zrv::testing {
namespace {

const std::filesystem::path ConfigFile = std::filesystem::path(ZRV_BIN_DIR) / "config.ini";

class ApplicationProfilesTest : public VirtualMouseTest {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_FALSE(xvfb_.display().empty()) << "Xvfb did not start";
        ASSERT_TRUE(windows_.Connected());
        ASSERT_NO_FATAL_FAILURE(VirtualMouseTest::SetUp());
        const ProgramResult apply =
            RunProgram({BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"});
        ASSERT_EQ(apply.exitStatus, 0) << apply.err;
        for (const std::vector<std::string>& rule :
             {std::vector<std::string>{"add", "Alpha", "2"}, {"add", "beta", "3"}})
            ASSERT_NO_FATAL_FAILURE(Rules(rule));
        alpha_ = windows_.Create("alpha", "Alpha");
        beta_ = windows_.Create("beta", "Beta");
        other_ = windows_.Create("gamma", "Gamma");
    }

    void Rules(std::vector<std::string> args) {
        args.insert(args.begin(), {BuiltProgram("zrvctl"), "rules"});
        const ProgramResult result = RunProgram(args);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }

    bool StartMonitor(MonitorProcess& monitor) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(xvfb_.display()));
        return monitor.Start(environment);
    }

    uint8_t ActiveProfileInMouse() { return Dump(ActiveProfileAddress, 1).at(0); }

    size_t ActiveProfileWrites() {
        return LogLines("write " + std::to_string(ActiveProfileAddress) + " 1").size();
    }

    int StoredCurrentProfile() {
        TDM reader(ConfigFile);
        return reader.FAllProfileSettingInfo.CurrentGame;
    }

    // Waits until the monitor has looked at `count` active windows (its debug log says each).
    static bool ChangesSeen(MonitorProcess& monitor, int count) {
        return PumpUntil([&] { return monitor.Log().count("active window: class") >= count; }) &&
               monitor.Log().count("active window: class") == count;
    }

    // Waits until the mouse uses profile `index` (0..4).
    bool MouseUses(int index) {
        return PumpUntil([&] { return ActiveProfileInMouse() == index; });
    }

    zrvtest::XvfbServer xvfb_;
    FocusWindows windows_{xvfb_.display()};
    TempFolder runtime_;
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
    ScopedEnv sessionType_{"XDG_SESSION_TYPE", "x11"};
    ScopedEnv sessionBus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    ScopedEnv pulseServer_{"PULSE_SERVER", "unix:/nonexistent"};
    zrv::testing::TestHome home_;
    uint32_t alpha_ = 0;
    uint32_t beta_ = 0;
    uint32_t other_ = 0;
};

// Without zrvcfg the monitor switches itself: stored current profile, active profile in the
// mouse, notify. Each focus change is looked at once (the same window set active again is no
// change); a window that no rule names changes nothing until there is a default profile.
TEST_F(ApplicationProfilesTest, FocusChangesSwitchTheMouseOncePerChange) {
    MonitorProcess monitor;
    ASSERT_TRUE(StartMonitor(monitor)) << monitor.Log().toStdString();
    // The window active at start (none) is the first change.
    ASSERT_TRUE(ChangesSeen(monitor, 1)) << monitor.Log().toStdString();
    const size_t writesBefore = ActiveProfileWrites();
    const size_t notifiesBefore = LogLines("notify").size();

    const struct {
        const char* name;
        uint32_t window;
        bool change;     // another window than the one before
        int profile;     // the profile in use afterwards (0..4)
        size_t switches; // switches so far
    } steps[] = {
        {"alpha", alpha_, true, 1, 1},       {"beta", beta_, true, 2, 2},
        {"beta again", beta_, false, 2, 2},  {"no rule", other_, true, 2, 2},
        {"alpha again", alpha_, true, 1, 3},
    };
    int changes = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        windows_.Activate(step.window);
        if (!step.change)
            continue; // the next step's counts show that nothing happened
        ++changes;
        ASSERT_TRUE(ChangesSeen(monitor, changes)) << monitor.Log().toStdString();
        EXPECT_TRUE(MouseUses(step.profile));
        EXPECT_EQ(ActiveProfileWrites() - writesBefore, step.switches);
        EXPECT_EQ(LogLines("notify").size() - notifiesBefore, step.switches);
        EXPECT_EQ(StoredCurrentProfile(), step.profile);
    }

    // A default profile (zrvctl tells the running monitor) applies to the unnamed window.
    ASSERT_NO_FATAL_FAILURE(Rules({"default", "5"}));
    ASSERT_TRUE(monitor.LogContains("active window")); // still running
    windows_.Activate(other_);
    EXPECT_TRUE(MouseUses(4)) << monitor.Log().toStdString();
    EXPECT_EQ(StoredCurrentProfile(), 4);
}

// With zrvcfg running the switch goes to it, as a switch on the mouse does: it writes the
// mouse and holds the switch back while its Apply runs. The monitor writes nothing itself.
TEST_F(ApplicationProfilesTest, WithTheConfigurationProgramRunningTheSwitchGoesThroughIt) {
    QProcess peer;
    peer.start(ZRV_BUS_PEER,
               {"--class", ConfigWindowClass, "--folder",
                QString::fromStdString(RuntimeDir().string()), "--nested-to", MonitorWindowClass});
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");
    MonitorProcess monitor;
    ASSERT_TRUE(StartMonitor(monitor)) << monitor.Log().toStdString();
    ASSERT_TRUE(ChangesSeen(monitor, 1));
    const size_t writesBefore = ActiveProfileWrites();

    windows_.Activate(beta_);
    QString lines;
    EXPECT_TRUE(PumpUntil([&] {
        lines += QString::fromUtf8(peer.readAllStandardOutput());
        return lines.split('\n', Qt::SkipEmptyParts).size() >= 2;
    }));
    EXPECT_EQ(lines.split('\n', Qt::SkipEmptyParts),
              (QStringList{QString("%1 2 0").arg(MSG_CFG_SELECT_PROFILE), "nested 0"}));
    EXPECT_EQ(ActiveProfileWrites(), writesBefore);
    peer.kill();
    peer.waitForFinished();
}

// No X11 (a Wayland session): the rules stay, nothing is watched.
TEST_F(ApplicationProfilesTest, InAWaylandSessionTheRulesStayAndNothingSwitches) {
    ScopedEnv wayland{"XDG_SESSION_TYPE", "wayland"};
    MonitorProcess monitor;
    ASSERT_TRUE(StartMonitor(monitor)) << monitor.Log().toStdString();
    EXPECT_TRUE(monitor.LogContains("active window: no X11 session"));
    const ProgramResult list = RunProgram({BuiltProgram("zrvctl"), "rules", "list"});
    EXPECT_EQ(list.out, "default\tnone\nrule\tAlpha\t2\nrule\tbeta\t3\n");
}

} // namespace
} // namespace zrv::testing
