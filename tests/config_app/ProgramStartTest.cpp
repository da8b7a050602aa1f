// The zrvcfg program itself: it starts, a second start ends silently, and zrvmon's
// terminate message ends the first.
#include "MainWindowFixture.h"

#include "../platform/QtTestSupport.h"
#include "common/Messages.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace zrvtest {
namespace {

TEST(ProgramStart, SecondStartEndsSilentlyAndTerminateEndsTheFirst) {
    MainWindowFixture fixture(false);
    fixture.Peer(); // a running monitor, so zrvcfg does not start the real one
    zrv::MessageBus probe("TZRVTEST", fixture.BusFolder());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(ZRVCFG, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(zrv::PumpUntil([&] { return probe.isRunning(zrv::ConfigWindowClass); }));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(ZRVCFG, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_TRUE(probe.post(zrv::ConfigWindowClass, zrv::MSG_CFG_TERMINATE, 0, 0));
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
} // namespace zrvtest
