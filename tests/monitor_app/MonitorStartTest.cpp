// Starting zrvmon while one runs: the second ends at once, silently, touching nothing.
#include "QtTestSupport.h"
#include "ScopedEnv.h"
#include "common/Messages.h"
#include "platform/MessageBus.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace zrv {
namespace {

// Both starts share `base`, and so the runtime folder where they can find each other; only
// `configHome` differs, so a folder appearing there points to one start.
QProcessEnvironment MonitorEnvironment(const std::filesystem::path& base,
                                       const std::filesystem::path& configHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString((base / "home").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(configHome.string()));
    environment.insert("XDG_DOCUMENTS_DIR", QString::fromStdString((base / "documents").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(base.string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PULSE_SERVER", "unix:/nonexistent");
    // An inherited ZRV_DEBUG would put log lines on stderr, which the test expects to be empty.
    environment.remove("ZRV_DEBUG");
    return environment;
}

TEST(MonitorStartTest, SecondStartEndsAtOnceWithoutTouchingAnything) {
    EnsureCoreApplication();
    TempFolder temp;
    const QString program = QString(ZRV_BIN_DIR) + "/zrvmon";
    QProcess first;
    first.setProcessEnvironment(MonitorEnvironment(temp.path(), temp.path() / "config"));
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    MessageBus probe("TZRVTESTPROBE", temp.path() / "zrv");
    // A started process may not be listening yet. Without this wait the second start could find no
    // running monitor and stay up itself.
    ASSERT_TRUE(PumpUntil([&] { return probe.isRunning(MonitorWindowClass); }));

    const auto otherConfig = temp.path() / "second-config";
    QProcess second;
    second.setProcessEnvironment(MonitorEnvironment(temp.path(), otherConfig));
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    // Nothing but the second start was given this path, and the test itself never creates it.
    EXPECT_FALSE(std::filesystem::exists(otherConfig)) << "the second start opened the store";
    // Asked again after the second has ended: the first could still be running yet no longer be
    // reachable on the bus, so the process state alone would not show it.
    EXPECT_TRUE(probe.isRunning(MonitorWindowClass)) << "the first monitor lost its socket";
    EXPECT_EQ(first.state(), QProcess::Running);

    // On Unix this sends SIGTERM, so the wait also checks that the monitor ends on request.
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(10000));
}

} // namespace
} // namespace zrv
