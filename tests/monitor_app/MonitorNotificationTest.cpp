// zrvmon's on-screen notices end to end: the virtual mouse changes its profile, DPI level,
// report rate, light mode and the microphone mute from its buttons; a notification service
// stand-in on a private session bus records what zrvmon asks it to show.
#include "../profiles/TestHome.h"
#include "MonitorProcess.h"
#include "PrivateSessionBus.h"
#include "PulseServer.h"
#include "QtTestSupport.h"
#include "ScopedEnv.h"
#include "VirtualMouseFixture.h"
#include "common/FunctionTable.h"
#include "common/Messages.h"
#include "input/PredefinedKeys.h"
#include "platform/RuntimeDir.h"
#include "profiles/FactoryDefaults.h"
#include "profiles/TDM.h"

#include <QProcess>
#include <QProcessEnvironment>

#include "MouseButtonSetup.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zrv::testing {
namespace {

const std::filesystem::path ConfigFile = std::filesystem::path(ZRV_BIN_DIR) / "config.ini";

constexpr int MuteButton = 4;
constexpr int ProfileButton = 5;
constexpr int ReportRateButton = 6;
constexpr int DpiUpButton = 7;
constexpr int LightButton = 8;
constexpr uint16_t LevelDpi[] = {400, 800, 1600, 3200, 6400};

// The same buttons in every profile, so presses act alike after a profile switch; five
// enabled DPI levels with the first (400) in use, as a fresh mouse has it; 500 Hz; the
// standard light mode.
void PrepareProfile(TMouseProfileInfo& profile) {
    TMOUSECONFIGINFO& config = profile.ConfigInfo;
    zrvtest::AssignMicrophoneMute(config, MuteButton);
    zrvtest::AssignBasicFunction(config, ProfileButton, FunctionCodeProfileSwitch);
    zrvtest::AssignBasicFunction(config, ReportRateButton, FunctionCodeReportRateDown);
    zrvtest::AssignBasicFunction(config, DpiUpButton, FunctionCodeDpiUp);
    zrvtest::AssignBasicFunction(config, LightButton, FunctionCodeLightSwitch);
    config.ReportRate = 500;
    for (int level = 0; level < 5; ++level) {
        config.CPIState[level].X = LevelDpi[level];
        config.CPIState[level].Y = LevelDpi[level];
        config.CPIState[level].Enabled = 1;
    }
    config.CurrentCPIIndex = 0;
    config.LEDConfig.LIGHT_MODE = LightModeStandard;
}

class MonitorNotificationTest : public VirtualMouseTest {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(pulse_.running()) << "no PulseAudio server; log in " << pulse_.logFile();
        ASSERT_NO_FATAL_FAILURE(VirtualMouseTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteProfilesIntoStoreAndMouse());
    }

    void TearDown() override {
        if (standIn_.state() != QProcess::NotRunning) {
            standIn_.kill();
            standIn_.waitForFinished();
        }
        VirtualMouseTest::TearDown();
    }

    void WriteProfilesIntoStoreAndMouse() {
        {
            TDM store(ConfigFile);
            for (int index : {1, 0}) { // ends on profile 1, the current one
                ASSERT_TRUE(store.SwitchToProfile(index));
                PrepareProfile(store.FCurrentProfileInfo);
                store.SaveCurrentProfileInfoToRegistry();
                store.SaveCurrentProfileInfoToFile();
            }
            // English, in the order of the program folder's ui.local, which the monitor reads.
            store.FAllProfileSettingInfo.CurrentLanguage = LanguageIndexOfLanguageId("0409");
            store.SaveBackAllProfileSettingInfo();
        }
        const ProgramResult apply =
            RunProgram({BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"});
        ASSERT_EQ(apply.exitStatus, 0) << apply.err;
    }

    void StartStandIn() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        standIn_.setProcessEnvironment(environment);
        standIn_.start(ZRV_NOTIFICATION_STAND_IN, QStringList{});
        ASSERT_TRUE(standIn_.waitForReadyRead(10000)) << standIn_.readAllStandardError().data();
        ASSERT_EQ(standIn_.readLine().trimmed(), "ready");
    }

    // The environment of zrvmon: the test's own, with the session bus `busAddress` (none
    // when empty; the runtime folder holds no bus socket either).
    QProcessEnvironment MonitorEnvironment(const QString& busAddress) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        if (!busAddress.isEmpty())
            environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        return environment;
    }

    void Press(int button) {
        const ProgramResult press = Control({"press", std::to_string(button)});
        ASSERT_EQ(press.exitStatus, 0) << press.err;
    }

    // The Notify calls the stand-in received so far, waiting until there are `count`.
    QStringList Notices(int count) {
        PumpUntil([&] {
            received_ += QString::fromUtf8(standIn_.readAllStandardOutput());
            return received_.split('\n', Qt::SkipEmptyParts).size() >= count;
        });
        return received_.split('\n', Qt::SkipEmptyParts);
    }

    zrv::testing::PulseServer pulse_;
    ScopedEnv pulseServer_{"PULSE_SERVER", pulse_.address().c_str()};
    TempFolder runtime_;
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
    ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
    zrv::testing::TestHome home_;
    PrivateSessionBus bus_;
    QProcess standIn_;
    QString received_;
};

// Each change replaces the one notice: the first call creates it (replaces_id 0), every
// later one passes the id the service gave it.
TEST_F(MonitorNotificationTest, ChangesOnTheMouseShowOneNoticeThatEachLaterChangeReplaces) {
    ASSERT_FALSE(bus_.address().isEmpty()) << "dbus-daemon did not start";
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    MonitorProcess monitor;
    ASSERT_TRUE(monitor.Start(MonitorEnvironment(bus_.address()))) << monitor.Log().toStdString();
    const std::optional<bool> mutedBefore = pulse_.sourceMuted();
    ASSERT_TRUE(mutedBefore.has_value());

    const struct {
        int button;
        QString text;
    } steps[] = {
        {DpiUpButton, "Profile 1 - DPI 800"},
        {ReportRateButton, "Report rate 250 Hz"},
        {LightButton, "Light mode: MODE OFF"},
        {ProfileButton, "Profile 2 - DPI 400"},
        {MuteButton, *mutedBefore ? "Microphone on" : "Microphone muted"},
    };
    QStringList expected;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text.toStdString());
        Press(step.button);
        expected << QString("notify %1 3000 %2").arg(expected.isEmpty() ? 0 : 1).arg(step.text);
        EXPECT_EQ(Notices(static_cast<int>(expected.size())), expected)
            << monitor.Log().toStdString();
    }
}

// Without a notification service, or without any session bus, nothing is shown and the
// monitor does not wait: the changes still reach the configuration program one after the
// other, and the monitor keeps running.
TEST_F(MonitorNotificationTest, WithoutANotificationServiceNothingIsShownAndNothingWaits) {
    ASSERT_FALSE(bus_.address().isEmpty()) << "dbus-daemon did not start";
    const struct {
        const char* name;
        QString busAddress;
        QString logLine;
    } cases[] = {
        {"no service on the bus", bus_.address(), "monitor: no notification shown"},
        {"no session bus", QString(), "monitor: no session bus"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QProcess peer;
        peer.start(ZRV_BUS_PEER, {"--class", ConfigWindowClass, "--folder",
                                  QString::fromStdString(RuntimeDir().string())});
        ASSERT_TRUE(peer.waitForReadyRead(10000));
        ASSERT_EQ(peer.readLine().trimmed(), "ready");
        MonitorProcess monitor;
        ASSERT_TRUE(monitor.Start(MonitorEnvironment(test.busAddress)))
            << monitor.Log().toStdString();
        Press(ReportRateButton);
        Press(DpiUpButton);
        QString lines;
        EXPECT_TRUE(PumpUntil([&] {
            lines += QString::fromUtf8(peer.readAllStandardOutput());
            return lines.split('\n', Qt::SkipEmptyParts).size() >= 2;
        }));
        // The values depend on where the mouse stands after the case before.
        const QStringList forwarded = lines.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(forwarded.size(), 2);
        EXPECT_TRUE(forwarded[0].startsWith(QString("%1 ").arg(MSG_CFG_REPORT_RATE)));
        EXPECT_TRUE(forwarded[1].startsWith(QString("%1 ").arg(MSG_CFG_DPI_INDEX)));
        EXPECT_TRUE(monitor.LogContains(test.logLine)) << monitor.Log().toStdString();
        EXPECT_TRUE(monitor.Running());
        peer.kill();
        peer.waitForFinished();
    }
}

} // namespace
} // namespace zrv::testing
