// zrvcfg: the configuration program of the mouse.
#include "common/InfoOptions.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "config_app/main_window/TZRVCFGMAIN.h"
#include "config_app/skin/ImageDataBase.h"
#include "macros/MacroDatabaseError.h"
#include "platform/MessageBus.h"
#include "platform/SingleInstance.h"
#include "profiles/TDM.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr char Usage[] =
    "usage: zrvcfg [--help] [--version]\n"
    "\n"
    "Opens the configuration window of the ZRV gaming mouse: five profiles of buttons,\n"
    "macros, DPI, report rate, lighting and pointer settings, written into the mouse on\n"
    "APPLY. Starts the tray monitor zrvmon when it does not run. A second start ends at once.\n"
    "\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "\n"
    "See zrvcfg(1).\n";

} // namespace

int main(int argc, char** argv) {
    if (zrv::AnswerInfoOption(argc, argv, "zrvcfg", Usage))
        return 0;
    // A second copy ends here, silently, before it opens a window, the store or a socket.
    zrv::SingleInstance instance(zrv::ConfigWindowClass);
    if (instance.heldByAnother())
        return 0;

    QApplication app(argc, argv);
    zrv::InitImageDataBase(QString::fromStdString(zrv::ProgramFolder().string()));

    std::unique_ptr<zrv::TDM> dm;
    try {
        dm = std::make_unique<zrv::TDM>();
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "zrvcfg: cannot prepare the profile folders: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("zrvcfg"), QString::fromUtf8(error.what()));
        return 1;
    }

    zrv::MessageBus bus(zrv::ConfigWindowClass);
    std::unique_ptr<zrv::TZRVCFGMAIN> window;
    try {
        window = std::make_unique<zrv::TZRVCFGMAIN>(*dm, bus, zrv::DefaultMainWindowSetup());
    } catch (const zrv::MacroDatabaseError& error) {
        std::fprintf(stderr, "zrvcfg: cannot open the macro database: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("zrvcfg"), QString::fromUtf8(error.what()));
        return 1;
    }
    bus.setHandler([&window](uint32_t message, int64_t wParam, int64_t lParam) -> int64_t {
        return window ? window->HandleMessage(message, wParam, lParam) : 0;
    });
    bus.listen();
    window->show();
    const int status = QApplication::exec();
    bus.setHandler({});
    window.reset();
    return status;
}
