// The session bus connected on a thread of its own while zrvcfg starts.
#include "config_app/startup/EarlySessionBus.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int WarnedOfAnotherMainThread = 3;

void ExitOnMainThreadWarning(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("not created in the main() thread")))
        std::_Exit(WarnedOfAnotherMainThread);
}

// A session bus that never answers (its socket stays open to the end): the bus thread stays
// in its connection attempt.
void SilentBus(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    unlink(path.c_str());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0)
        std::_Exit(2);
}

// zrvcfg's start: the bus thread, then the application on this thread while that thread,
// having reached Qt, still waits for the bus.
[[noreturn]] void StartTheWayZrvcfgDoes() {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zrv-silent-bus-" + std::to_string(getpid())))
            .string();
    SilentBus(path);
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + path.c_str());
    qInstallMessageHandler(ExitOnMainThreadWarning);
    const zrv::EarlySessionBus bus;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int argc = 1;
    char name[] = "zrvcfg";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    unlink(path.c_str());
    std::_Exit(0); // the bus thread is left waiting; the process ends with it
}

} // namespace

// The bus thread reaches Qt before the program creates its application: Qt must still take
// the program's thread for its main thread. Run in a fresh process, where Qt has no thread
// yet, as at a program's start.
TEST(EarlySessionBus, TheApplicationIsCreatedOnQtsMainThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartTheWayZrvcfgDoes(), ::testing::ExitedWithCode(0), "");
}
