// A screen reader finds zrvcfg's window and its commands: the real accessibility service of a
// desktop on a private session bus and X server, turned on by its setting, and zrvcfg started
// as a program; the test reads the tree from the accessibility bus as a screen reader does.
#include "AccessibilityService.h"
#include "AccessibleTree.h"
#include "MainWindowFixture.h"

#include "../platform/QtTestSupport.h"
#include "PrivateSessionBus.h"
#include "XvfbServer.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace zrvtest {
namespace {

// zrvcfg as the user starts it, ended with the object.
class ProgramProcess {
public:
    explicit ProgramProcess(const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QStringLiteral(ZRVCFG), {});
    }
    ~ProgramProcess() {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished();
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;
    bool Started() { return process_.waitForStarted(); }
    bool Running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

const QString WindowTitle = QStringLiteral("GAMING MOUSE CONFIG — VIRTUAL MOUSE");

TEST(Accessibility, AScreenReaderFindsTheWindowAndItsCommands) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (package dbus-daemon)";
    if (!QFileInfo(QString::fromUtf8(AccessibilityService::LauncherProgram)).isExecutable())
        GTEST_SKIP() << AccessibilityService::LauncherProgram
                     << " is not installed (package at-spi2-core)";

    // Declared in the order they start, so they end the other way round.
    MainWindowFixture fixture(false);
    fixture.Peer(); // a running monitor, so zrvcfg does not start the real one
    zrv::testing::PrivateSessionBus session;
    ASSERT_FALSE(session.address().isEmpty());
    XvfbServer x("1024x768x24");
    ASSERT_FALSE(x.display().empty());
    const QString display = QString::fromStdString(x.display());
    AccessibilityService service(session.address(), display);
    ASSERT_TRUE(service.Started());
    ASSERT_TRUE(service.Enable());
    const QString busAddress = service.BusAddress();
    ASSERT_FALSE(busAddress.isEmpty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address());
    // The program finds the accessibility bus the way it does on a desktop.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    environment.remove(QStringLiteral("QT_ACCESSIBILITY"));
    ProgramProcess zrvcfg(environment);
    ASSERT_TRUE(zrvcfg.Started());

    AccessibleTree tree(busAddress);
    ASSERT_TRUE(tree.Connected());
    std::optional<AccessibleRef> application;
    ASSERT_TRUE(zrv::PumpUntil([&] {
        application = tree.FindApplication(QStringLiteral("zrvcfg"));
        return application.has_value() || !zrvcfg.Running();
    }));
    ASSERT_TRUE(application.has_value()) << "zrvcfg is not among the programs on the bus";

    // The window comes up once it is shown, its buttons with it.
    std::optional<AccessibleRef> window;
    QStringList names;
    zrv::PumpUntil([&] {
        for (const AccessibleRef& child : tree.Children(*application)) {
            if (tree.Name(child) == WindowTitle)
                window = child;
        }
        names = window ? tree.NamesBelow(*window, 6) : QStringList();
        return names.contains(QStringLiteral("APPLY"));
    });
    ASSERT_TRUE(window.has_value()) << "no window named " << WindowTitle.toStdString();
    for (const char* command : {"APPLY", "CANCEL", "OK"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(command)))
            << command << " not among: " << names.join(QStringLiteral(", ")).toStdString();
}

} // namespace
} // namespace zrvtest
