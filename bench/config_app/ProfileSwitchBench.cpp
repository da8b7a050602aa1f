// A profile switch in the main window with every page refreshed (captions and macro menu,
// DPI levels, pointer and polling, lighting with its preview command), against the virtual
// mouse. A switch contains no designed pause: the active-profile write, the notify command
// and the LED preview go out without waiting, so the whole time is the window's and the
// mouse link's; the goal is under 20 ms. Built into the programs' folder, like zrvcfg.
//   bench_config_profile_switch [SWITCHES]     (default 50; QT_QPA_PLATFORM=offscreen if unset)
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "config_app/main_window/TZRVCFGMAIN.h"
#include "config_app/skin/ImageDataBase.h"
#include "platform/MessageBus.h"
#include "profiles/TDM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

int main(int argc, char** argv) {
    const int switches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    const QByteArray run = root + "/run";
    mkdir(run.constData(), 0700);
    setenv("XDG_RUNTIME_DIR", run.constData(), 1);
    const QByteArray socket = root + "/virtual-mouse";
    setenv("ZRV_VIRTUAL_MOUSE_SOCKET", socket.constData(), 1);
    setenv("ZRV_HID_TRANSPORT", "virtual", 1);
    if (getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    const QString folder = QString::fromStdString(zrv::ProgramFolder().string());
    QProcess mouse;
    mouse.start(folder + QStringLiteral("/zrv-virtual-mouse"), {QStringLiteral("serve")});
    for (int i = 0; i < 200 && !QFileInfo::exists(QString::fromUtf8(socket)); ++i)
        QThread::msleep(10);
    if (!QFileInfo::exists(QString::fromUtf8(socket))) {
        std::fprintf(stderr, "the virtual mouse did not start\n");
        return 1;
    }

    zrv::InitImageDataBase(folder);
    zrv::TDM dm;
    zrv::MessageBus bus(zrv::ConfigWindowClass);
    zrv::MainWindowSetup setup = zrv::DefaultMainWindowSetup();
    setup.services.startProgram = {};
    setup.pointerSettings = nullptr; // the desktop is left alone
    setup.pointerWorker = nullptr;
    zrv::TZRVCFGMAIN window(dm, bus, std::move(setup));
    window.show();
    QApplication::processEvents();

    std::vector<double> ms;
    for (int i = 0; i < switches; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.SwitchProfile((i + 1) % zrv::TZRVCFGMAIN::ProfileButtonCount);
        QApplication::processEvents(); // the repaint of the refreshed pages
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("profile switch with every page refreshed, %d switches against the virtual "
                "mouse:\n  median %.2f ms, fastest %.2f ms, slowest %.2f ms\n"
                "  designed pauses in a switch: 0 ms (goal: under 20 ms beyond them)\n",
                switches, ms[ms.size() / 2], ms.front(), ms.back());
    mouse.terminate();
    mouse.waitForFinished(2000);
    return 0;
}
