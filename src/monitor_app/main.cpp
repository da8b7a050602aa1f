// zrvmon: the tray monitor of the mouse.
#include "common/InfoOptions.h"
#include "common/Messages.h"
#include "monitor_app/MemoryTrim.h"
#include "monitor_app/QuitOnSignal.h"
#include "monitor_app/TZRVMONMAIN.h"
#include "platform/MessageBus.h"
#include "platform/SingleInstance.h"
#include "profiles/TDM.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr char Usage[] =
    "usage: zrvmon [--help] [--version]\n"
    "\n"
    "The tray monitor of the ZRV gaming mouse: reads the mouse's reports, toggles the\n"
    "microphone mute, passes profile, DPI, report-rate and light changes made on the mouse\n"
    "to zrvcfg and shows them on screen, switches the profile per application by the rules\n"
    "of 'zrvctl rules', and opens zrvcfg from its tray menu. A second start ends at once.\n"
    "\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "\n"
    "See zrvmon(1).\n";

} // namespace

int main(int argc, char** argv) {
    // Options are answered before the instance check, so --help and --version still print while
    // another monitor runs.
    if (zrv::AnswerInfoOption(argc, argv, "zrvmon", Usage))
        return 0;
    // A second monitor ends here, silently, before it opens a window, the tray, the
    // store or a socket.
    zrv::SingleInstance instance(zrv::MonitorWindowClass);
    if (instance.heldByAnother())
        return 0;

    QApplication app(argc, argv);
    // The monitor lives in the tray; without this, closing its last window would end the event
    // loop and so the program.
    QApplication::setQuitOnLastWindowClosed(false);
    zrv::QuitOnSignal quitOnSignal;

    // Declared outside the try block because the window and the timer below use it until main
    // returns. Locals go in reverse order, so the window is destroyed before the bus and the store
    // it refers to.
    std::unique_ptr<zrv::TDM> dm;
    try {
        dm = std::make_unique<zrv::TDM>();
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "zrvmon: cannot prepare the profile folders: %s\n", error.what());
        return 1;
    }

    zrv::MessageBus bus(zrv::MonitorWindowClass);
    zrv::TZRVMONMAIN window(*dm, bus);
    // The handler is in place before listen(), so no message can arrive while there is nothing to
    // take it.
    bus.setHandler([&window](uint32_t message, int64_t wParam, int64_t lParam) {
        return window.HandleMessage(message, wParam, lParam);
    });
    bus.listen();
    window.StartDeviceListening();
    // Once the start's work is done and freed.
    QTimer::singleShot(0, [&dm] { zrv::ReleaseUnusedMemory(*dm); });
    // The zero timer above fires only once this loop runs, after the calls before it have
    // returned.
    return QApplication::exec();
}
