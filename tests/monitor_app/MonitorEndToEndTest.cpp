// zrvmon as a program, end to end: a real PulseAudio server, the virtual mouse with a profile
// written by the apply sequence, and the configuration program played by a bus peer.
#include "../profiles/TestHome.h"
#include "PulseServer.h"
#include "QtTestSupport.h"
#include "ScopedEnv.h"
#include "VirtualMouseFixture.h"
#include "common/FunctionTable.h"
#include "common/Messages.h"
#include "input/PredefinedKeys.h"
#include "platform/RuntimeDir.h"
#include "profiles/RegistryStore.h"
#include "profiles/TDM.h"
#include "profiles/UserFolders.h"

#include <QProcess>
#include <QProcessEnvironment>

#include "MouseButtonSetup.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zrv::testing {
namespace {

const std::filesystem::path ConfigFile = std::filesystem::path(ZRV_BIN_DIR) / "config.ini";

// These numbers serve both as the button index in the profile and as the argument of the virtual
// mouse's "press" command, so the two stay in step.
constexpr int MuteButton = 4;
constexpr int ProfileButton = 5;
constexpr int ReportRateButton = 6;

// Button 4 mutes the microphone, 5 steps the profile, 6 steps the report rate down from
// 500 Hz (the mouse then reports 250 Hz: code 4).
void PrepareProfile(TMouseProfileInfo& profile) {
    TMOUSECONFIGINFO& config = profile.ConfigInfo;
    zrvtest::AssignMicrophoneMute(config, MuteButton);
    zrvtest::AssignBasicFunction(config, ProfileButton, FunctionCodeProfileSwitch);
    zrvtest::AssignBasicFunction(config, ReportRateButton, FunctionCodeReportRateDown);
    config.ReportRate = 500;
}

class MonitorEndToEndTest : public VirtualMouseTest {
protected:
    // The order matters: the monitor starts last and finds the profile in the store and in the
    // mouse, and the peer ready for its messages. A failed ASSERT in a helper only leaves that
    // helper; ASSERT_NO_FATAL_FAILURE makes SetUp stop as well.
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(pulse_.running()) << "no PulseAudio server; log in " << pulse_.logFile();
        ASSERT_NO_FATAL_FAILURE(VirtualMouseTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteProfileIntoStoreAndMouse());
        ASSERT_NO_FATAL_FAILURE(StartConfigPeer());
        ASSERT_NO_FATAL_FAILURE(StartMonitor());
    }

    // gtest calls this even after a failed SetUp, so a process may never have started; the state
    // check skips it. The monitor ends before the peer, and both before the virtual mouse is taken
    // down. A process that ignores terminate() for 5 seconds is killed.
    void TearDown() override {
        for (QProcess* process : {&monitor_, &peer_}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished();
            }
        }
        VirtualMouseTest::TearDown();
    }

    void WriteProfileIntoStoreAndMouse() {
        {
            // The block closes the store before zrvctl, a separate process, reads the saved
            // profile.
            TDM store(ConfigFile);
            // The tests count from profile 0: the profile switch is expected to lead to 1.
            ASSERT_EQ(store.FProfileIndex, 0);
            PrepareProfile(store.FCurrentProfileInfo);
            store.SaveCurrentProfileInfoToRegistry();
            store.SaveCurrentProfileInfoToFile();
        }
        const ProgramResult apply =
            RunProgram({BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"});
        ASSERT_EQ(apply.exitStatus, 0) << apply.err;
    }

    void StartConfigPeer() {
        peer_.start(ZRV_BUS_PEER, {"--class", ConfigWindowClass, "--folder",
                                   QString::fromStdString(RuntimeDir().string()), "--nested-to",
                                   MonitorWindowClass});
        ASSERT_TRUE(peer_.waitForReadyRead(10000));
        // This takes the "ready" line out of the pipe, so peerLines_ later holds only what the
        // peer prints about messages.
        ASSERT_EQ(peer_.readLine().trimmed(), "ready");
    }

    // Started with the debug log on: its "reading" line says the mouse is being read.
    void StartMonitor() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the Qt program run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ZRV_DEBUG", "1");
        monitor_.setProcessEnvironment(environment);
        monitor_.start(BuiltProgram("zrvmon").c_str(), QStringList{});
        ASSERT_TRUE(monitor_.waitForStarted());
        // The wait also ends when the monitor exits, so a failed start is reported at once with
        // its log and not after the timeout. The check below tells the two outcomes apart.
        ASSERT_TRUE(PumpUntil([&] {
            monitorLog_ += QString::fromLocal8Bit(monitor_.readAllStandardError());
            return monitorLog_.contains("monitor: reading 1 interface(s)") ||
                   monitor_.state() == QProcess::NotRunning;
        })) << monitorLog_.toStdString();
        ASSERT_EQ(monitor_.state(), QProcess::Running) << monitorLog_.toStdString();
    }

    void Press(int button) {
        const ProgramResult press = Control({"press", std::to_string(button)});
        ASSERT_EQ(press.exitStatus, 0) << press.err;
    }

    // sourceMuted() returns an optional, and an empty one equals neither true nor false. A query
    // without an answer therefore just keeps the wait going.
    bool SourceMutedBecomes(bool muted) {
        return PumpUntil([&] { return pulse_.sourceMuted() == muted; });
    }

    // Waits until the peer has printed `line`.
    bool PeerPrinted(const QString& line) {
        // Output is collected across calls and whole lines are compared. A line that arrived
        // during an earlier wait is still found, so the order of two expectations does not matter.
        return PumpUntil([&] {
            peerLines_ += QString::fromUtf8(peer_.readAllStandardOutput());
            return peerLines_.split('\n', Qt::SkipEmptyParts).contains(line);
        });
    }

    // Opens the settings and the registry anew on each call, so it sees what the monitor process
    // has written in the meantime. A missing value, another type or a length other than 4 bytes
    // gives nullopt.
    std::optional<uint32_t> StoredProfileId() {
        TDM reader(ConfigFile);
        RegistryStore store(RegistryDatabasePath());
        const auto value =
            store.ReadValue(HKEY_CURRENT_USER, reader.FOptionsFromConfigFile.ProfileRegFolder,
                            ActiveProfileIdValueName);
        if (!value || value->Type != REG_DWORD || value->Data.size() != 4)
            return std::nullopt;
        // The DWORD is stored lowest byte first: 01 00 00 00 is 1.
        return value->Data[0] | value->Data[1] << 8 | value->Data[2] << 16 | value->Data[3] << 24;
    }

    // The order of the members matters. The server must exist before its address goes into
    // PULSE_SERVER, and runtime_ before XDG_RUNTIME_DIR names it. The child processes inherit
    // these variables, and members are destroyed in reverse, so the processes go first and the
    // server last.
    zrv::testing::PulseServer pulse_;
    ScopedEnv pulseServer_{"PULSE_SERVER", pulse_.address().c_str()};
    TempFolder runtime_;
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
    ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
    // No session bus: the notices of mouse changes never reach the desktop running the tests.
    ScopedEnv sessionBus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    zrv::testing::TestHome home_;
    QProcess peer_;
    QProcess monitor_;
    QString monitorLog_;
    QString peerLines_;
};

TEST_F(MonitorEndToEndTest, MuteButtonTogglesTheDefaultSourceAndASecondPressRestoresIt) {
    // The test compares with the state found at the start, so it does not depend on whether the
    // source begins muted.
    const std::optional<bool> before = pulse_.sourceMuted();
    ASSERT_TRUE(before.has_value());
    Press(MuteButton);
    EXPECT_TRUE(SourceMutedBecomes(!*before)) << monitorLog_.toStdString();
    Press(MuteButton);
    EXPECT_TRUE(SourceMutedBecomes(*before));
}

TEST_F(MonitorEndToEndTest, ReportRateChangeOnTheMouseReachesTheConfigurationProgram) {
    // One step down from 500 Hz is 250 Hz, which the mouse reports as 4; the peer prints the
    // message number and then that value.
    Press(ReportRateButton);
    EXPECT_TRUE(PeerPrinted(QString("%1 4 0").arg(MSG_CFG_REPORT_RATE)))
        << peerLines_.toStdString();
}

// The peer answers MSG_CFG_SELECT_PROFILE by sending MSG_MON_RELOAD_PROFILES back; the
// monitor handles it inside its own send, so the peer's nested send gets the answer 0.
TEST_F(MonitorEndToEndTest, ProfileSwitchOnTheMouseIsRecordedAndForwarded) {
    Press(ProfileButton);
    EXPECT_TRUE(PeerPrinted(QString("%1 1 0").arg(MSG_CFG_SELECT_PROFILE)))
        << peerLines_.toStdString();
    EXPECT_TRUE(PeerPrinted("nested 0")) << peerLines_.toStdString();
    // The stored value is polled because another process writes it; an empty optional does not
    // equal 1 and keeps the wait going.
    EXPECT_TRUE(PumpUntil([&] { return StoredProfileId() == 1u; }));
}

// A clean end on SIGTERM: the monitor's socket is gone afterwards.
TEST_F(MonitorEndToEndTest, TerminateEndsTheMonitorAndRemovesItsSocket) {
    const auto socket = RuntimeDir() / MonitorWindowClass;
    // Without this check the last one would also pass if the socket had never been there.
    ASSERT_TRUE(std::filesystem::exists(socket));
    monitor_.terminate();
    ASSERT_TRUE(monitor_.waitForFinished(10000));
    // A process killed by the signal itself would count as CrashExit, so this shows that the
    // monitor handles SIGTERM and returns 0 on its own.
    EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor_.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(socket));
}

} // namespace
} // namespace zrv::testing
