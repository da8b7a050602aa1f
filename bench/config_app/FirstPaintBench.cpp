// Time from process start to the first paint of the main window, as zrvcfg starts it (the
// store, the macro database, the window with its skin and language), on a private store
// and without a mouse. Built into the programs' folder so it finds config.ini, ui.local and
// the skin as zrvcfg does. Each sample is a fresh process (the parent re-runs itself), so
// every start pays for loading the libraries and reading the files.
//   bench_config_first_paint [SAMPLES]     (default 5; QT_QPA_PLATFORM=offscreen if unset)
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "config_app/main_window/TZRVCFGMAIN.h"
#include "config_app/skin/ImageDataBase.h"
#include "platform/MessageBus.h"
#include "profiles/TDM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Milliseconds since this process was started by the kernel (its start time in
// /proc/self/stat against the boot-time clock), so loading before main counts too.
double MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t afterName = content.rfind(')');
    if (afterName == std::string::npos)
        return -1;
    std::vector<std::string> fields;
    size_t pos = afterName + 2;
    while (pos < content.size()) {
        const size_t end = content.find(' ', pos);
        fields.push_back(content.substr(pos, end - pos));
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    // Field 22 of the file (starttime) is the 20th after the name.
    if (fields.size() < 20)
        return -1;
    const double startTicks = std::stod(fields[19]);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int RunOneStart(int argc, char** argv) {
    QApplication app(argc, argv);
    zrv::InitImageDataBase(QString::fromStdString(zrv::ProgramFolder().string()));
    zrv::TDM dm;
    zrv::MessageBus bus(zrv::ConfigWindowClass);
    zrv::MainWindowSetup setup = zrv::DefaultMainWindowSetup();
    setup.services.startProgram = {}; // no monitor is started by a measurement
    zrv::TZRVCFGMAIN window(dm, bus, std::move(setup));
    QObject::connect(&window, &zrv::TZRVCFGMAIN::FirstPainted, [&] {
        std::printf("%.1f\n", MillisecondsSinceProcessStart());
        QApplication::quit();
    });
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--one")
        return RunOneStart(argc, argv);

    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("QT_QPA_PLATFORM"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DOCUMENTS_DIR", home.filePath("Documents"));
    environment.insert("ZRV_HID_TRANSPORT", "virtual");
    environment.insert("ZRV_VIRTUAL_MOUSE_SOCKET", home.filePath("no-mouse"));

    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QString::fromLocal8Bit(argv[0]), {"--one"});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::fprintf(stderr, "bench: a start failed: %s\n",
                         child.readAllStandardError().constData());
            return 1;
        }
        times.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(times.begin(), times.end());
    std::printf("zrvcfg first paint after process start (%d starts, first one fills the store):\n",
                samples);
    std::printf("  min %.1f ms   median %.1f ms   max %.1f ms\n", times.front(),
                times[times.size() / 2], times.back());
    return 0;
}
