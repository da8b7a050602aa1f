// zrvcfg: the configuration program of the mouse.
#include "common/ConfigFile.h"
#include "common/InfoOptions.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "config_app/main_window/TZRVCFGMAIN.h"
#include "config_app/skin/ImageDataBase.h"
#include "config_app/startup/BusAutolaunch.h"
#include "config_app/startup/EarlySessionBus.h"
#include "config_app/startup/StartupLoader.h"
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

    zrv::SkipFailingBusAutolaunch(); // before any thread starts: it may set a variable

    // The files the window needs are read on a second thread while this one connects to
    // the display and builds the controls.
    const QString programFolder = QString::fromStdString(zrv::ProgramFolder().string());
    zrv::StartupLoader startup(zrv::ConfigFilePath(), programFolder, zrv::ConfigBuiltInLanguages());
    // A third connects the session bus meanwhile: the window's accessibility needs it as soon
    // as the first control gets a text.
    const zrv::EarlySessionBus sessionBus;

    QApplication app(argc, argv);
    zrv::StartAccessibilityBridge(); // before the start-up thread turns to the fonts
    startup.DisplayReady();
    zrv::InitImageDataBase(programFolder);

    std::unique_ptr<zrv::TDM> dm;
    try {
        dm = startup.TakeStore();
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "zrvcfg: cannot prepare the profile folders: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("zrvcfg"), QString::fromUtf8(error.what()));
        return 1;
    }

    zrv::MessageBus bus(zrv::ConfigWindowClass);
    std::unique_ptr<zrv::TZRVCFGMAIN> window;
    try {
        zrv::MainWindowSetup setup = zrv::DefaultMainWindowSetup();
        setup.startup = &startup;
        window = std::make_unique<zrv::TZRVCFGMAIN>(*dm, bus, std::move(setup));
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
