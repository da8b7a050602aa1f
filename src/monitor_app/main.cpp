// zrvmon: the tray monitor of the mouse.
#include "common/Messages.h"
#include "monitor_app/QuitOnSignal.h"
#include "monitor_app/TZRVMONMAIN.h"
#include "platform/MessageBus.h"
#include "platform/SingleInstance.h"
#include "profiles/TDM.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>

int main(int argc, char** argv) {
    // A second monitor ends here, silently, before it opens a window, the tray, the
    // store or a socket.
    zrv::SingleInstance instance(zrv::MonitorWindowClass);
    if (instance.heldByAnother())
        return 0;

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    zrv::QuitOnSignal quitOnSignal;

    std::unique_ptr<zrv::TDM> dm;
    try {
        dm = std::make_unique<zrv::TDM>();
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "zrvmon: cannot prepare the profile folders: %s\n", error.what());
        return 1;
    }

    zrv::MessageBus bus(zrv::MonitorWindowClass);
    zrv::TZRVMONMAIN window(*dm, bus);
    bus.setHandler([&window](uint32_t message, int64_t wParam, int64_t lParam) {
        return window.HandleMessage(message, wParam, lParam);
    });
    bus.listen();
    window.StartDeviceListening();
    return QApplication::exec();
}
