// zrvmon over hidraw, end to end: the mouse in a umockdev test bed, a real PulseAudio server,
// the mute button written into the firmware by zrvctl apply. A press in the firmware model
// reaches zrvmon as an input report read from the hidraw node and mutes the source; after the
// mouse is unplugged and plugged in again (uevents), zrvmon reads the new node.
#include "../profiles/TestHome.h"
#include "HidrawTestBed.h"
#include "ProgramRunner.h"
#include "PulseServer.h"
#include "QtTestSupport.h"
#include "ScopedEnv.h"
#include "common/FunctionTable.h"
#include "input/PredefinedKeys.h"
#include "profiles/TDM.h"

#include <QProcess>
#include <QProcessEnvironment>

#include "MouseButtonSetup.h"
#include <gtest/gtest.h>

#include <filesystem>

namespace zrv::testing {
namespace {

const std::filesystem::path ConfigFile = std::filesystem::path(ZRV_BIN_DIR) / "config.ini";
constexpr int MuteButton = 4;

class MonitorHidrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(pulse_.running()) << "no PulseAudio server; log in " << pulse_.logFile();
        ASSERT_NO_FATAL_FAILURE(WriteMuteButton());
        ASSERT_NO_FATAL_FAILURE(StartMonitor());
    }
    void TearDown() override {
        if (monitor_.state() != QProcess::NotRunning) {
            monitor_.terminate();
            if (!monitor_.waitForFinished(5000))
                monitor_.kill();
            monitor_.waitForFinished();
        }
    }

    void WriteMuteButton() {
        {
            TDM store(ConfigFile);
            zrvtest::AssignMicrophoneMute(store.FCurrentProfileInfo.ConfigInfo, MuteButton);
            store.SaveCurrentProfileInfoToRegistry();
            store.SaveCurrentProfileInfoToFile();
        }
        const ProgramResult apply =
            RunProgram({BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"});
        ASSERT_EQ(apply.exitStatus, 0) << apply.err;
    }

    void StartMonitor() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ZRV_DEBUG", "1");
        monitor_.setProcessEnvironment(environment);
        monitor_.start(BuiltProgram("zrvmon").c_str(), QStringList{});
        ASSERT_TRUE(monitor_.waitForStarted());
        ASSERT_TRUE(LogShows("monitor: reading 1 interface(s)", 1)) << monitorLog_.toStdString();
    }

    // Waits until the monitor's log holds `line` `times` times (or the monitor ended).
    bool LogShows(const QString& line, int times) {
        PumpUntil([&] {
            monitorLog_ += QString::fromLocal8Bit(monitor_.readAllStandardError());
            return monitorLog_.count(line) >= times || monitor_.state() == QProcess::NotRunning;
        });
        return monitorLog_.count(line) >= times;
    }

    bool SourceMutedBecomes(bool muted) {
        return PumpUntil([&] { return pulse_.sourceMuted() == muted; });
    }

    PulseServer pulse_;
    ScopedEnv pulseServer_{"PULSE_SERVER", pulse_.address().c_str()};
    TempFolder runtime_;
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
    ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
    // No session bus: the notices of mouse changes never reach the desktop running the tests.
    ScopedEnv sessionBus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    ScopedEnv transport_{"ZRV_HID_TRANSPORT", "hidraw"};
    ScopedEnv pointer_{"ZRV_POINTER_BACKEND", "none"};
    TestHome home_;
    HidrawTestBed bed_;
    QProcess monitor_;
    QString monitorLog_;
};

TEST_F(MonitorHidrawTest, APressReadFromTheNodeMutesTheSource) {
    const std::optional<bool> before = pulse_.sourceMuted();
    ASSERT_TRUE(before.has_value());
    bed_.Press(MuteButton);
    EXPECT_TRUE(SourceMutedBecomes(!*before)) << monitorLog_.toStdString();
    bed_.Press(MuteButton);
    EXPECT_TRUE(SourceMutedBecomes(*before));
}

TEST_F(MonitorHidrawTest, AfterUnplugAndPlugTheMonitorReadsTheNewNode) {
    const std::optional<bool> before = pulse_.sourceMuted();
    ASSERT_TRUE(before.has_value());
    bed_.Unplug();
    bed_.Plug();
    ASSERT_TRUE(LogShows("monitor: reading 1 interface(s)", 2)) << monitorLog_.toStdString();
    bed_.Press(MuteButton);
    EXPECT_TRUE(SourceMutedBecomes(!*before)) << monitorLog_.toStdString();
}

} // namespace
} // namespace zrv::testing
