/*
 * Builds a main window that runs cut off from the user's own desktop: environment variables lead
 * it to private folders and a virtual mouse, a child process plays the monitor on the bus, and
 * lambdas record what the window asks of the desktop. A test constructs the fixture, starts the
 * peer if it needs one, and then creates the window, which only then is joined to the bus. Replies
 * and dialogs arrive through the event loop, so waiting means pumping events.
 */
#include "MainWindowFixture.h"

#include "../config_widgets/QtTestApp.h"
#include "../platform/QtTestSupport.h"
#include "common/Messages.h"
#include "config_app/skin/ImageDataBase.h"
#include "profiles/RegistryStore.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zrvtest {

MonitorPeer::MonitorPeer(const std::filesystem::path& busFolder) {
    process_.start(QStringLiteral(ZRV_BUS_PEER),
                   {QStringLiteral("--class"), QString::fromUtf8(zrv::MonitorWindowClass),
                    QStringLiteral("--folder"), QString::fromStdString(busFolder.string())});
    EXPECT_TRUE(process_.waitForStarted());
    // The peer must be listening before the caller goes on, or the window's first messages could
    // find nobody there.
    EXPECT_TRUE(WaitForLine(QStringLiteral("ready")));
}

MonitorPeer::~MonitorPeer() {
    process_.kill();
    process_.waitForFinished();
}

QStringList MonitorPeer::Lines() {
    // Each read returns just the new output, so it is added to what came before. The result
    // therefore covers the peer's whole life, and repeated lines can be counted.
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool MonitorPeer::WaitForLine(const QString& line) {
    return zrv::PumpUntil([&] { return Lines().contains(line); });
}

// A modal dialog blocks the code that opened it but runs an event loop of its own, and this timer
// fires inside that loop. The answerer must therefore exist before the click that opens the
// dialog.
DialogAnswerer::DialogAnswerer(int result) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, result] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // The texts are taken before the dialog is ended, since its owner may destroy it as soon
        // as it returns.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts_.append(label->text());
        }
        ++count_;
        dialog->done(result);
    });
    timer_.start();
}

MainWindowFixture::MainWindowFixture(bool withMouse) {
    EnsureApplication();
    const std::filesystem::path home = home_.path();
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "Documents");
    std::filesystem::create_directories(home / "run");
    // A runtime folder has to be open to its owner alone under the XDG rules.
    chmod((home / "run").c_str(), 0700);
    std::filesystem::create_directories(BusFolder());
    chmod(BusFolder().c_str(), 0700);
    env_[0] = std::make_unique<zrv::ScopedEnv>("XDG_CONFIG_HOME", (home / "config").c_str());
    env_[1] = std::make_unique<zrv::ScopedEnv>("XDG_DOCUMENTS_DIR", (home / "Documents").c_str());
    env_[2] = std::make_unique<zrv::ScopedEnv>("XDG_RUNTIME_DIR", (home / "run").c_str());
    env_[3] = std::make_unique<zrv::ScopedEnv>("ZRV_HID_TRANSPORT", "virtual");
    if (withMouse) {
        mouse_ = std::make_unique<zrv::testing::VirtualMouseProcess>();
        EXPECT_TRUE(mouse_->Started());
    }
    // Without a mouse the path names a socket that nobody made, so the virtual transport finds no
    // device.
    const std::string socket =
        withMouse ? mouse_->SocketPath().string() : (home / "no-mouse").string();
    env_[4] = std::make_unique<zrv::ScopedEnv>("ZRV_VIRTUAL_MOUSE_SOCKET", socket.c_str());
    zrv::InitImageDataBase(QStringLiteral(ZRV_BIN_DIR));
    dm_ = std::make_unique<zrv::TDM>(std::filesystem::path(ZRV_BIN_DIR) / "config.ini");
    bus_ = std::make_unique<zrv::MessageBus>(zrv::ConfigWindowClass, BusFolder());
}

MainWindowFixture::~MainWindowFixture() {
    // The handler uses the window, so it is removed first. The window goes next because it holds
    // references to the bus and the store.
    if (bus_)
        bus_->setHandler({});
    window_.reset();
    bus_.reset();
    peer_.reset();
    dm_.reset();
}

MonitorPeer& MainWindowFixture::Peer() {
    if (!peer_)
        peer_ = std::make_unique<MonitorPeer>(BusFolder());
    return *peer_;
}

void MainWindowFixture::CreateWindow(bool firstPageOnly) {
    zrv::MainWindowSetup setup;
    setup.programFolder = QStringLiteral(ZRV_BIN_DIR);
    setup.configFile = std::filesystem::path(ZRV_BIN_DIR) / "config.ini";
    setup.virtualMouse = true;
    setup.pointerSettings = pointerSettings;
    setup.services.chooseProfileToLoad = [this](const QString& folder) {
        lastStartFolder = folder;
        return loadChoice;
    };
    setup.services.chooseProfileToSave = [this](const QString& folder) {
        lastStartFolder = folder;
        return saveChoice;
    };
    setup.services.openUrl = [this](const QUrl& url) {
        openedUrls.append(url);
        return true;
    };
    setup.services.startProgram = [this](const QString& program, const QString&) {
        startedPrograms.append(program);
        return true;
    };
    window_ = std::make_unique<zrv::TZRVCFGMAIN>(*dm_, *bus_, std::move(setup));
    if (!firstPageOnly)
        window_->BuildRemainingPages();
    // Set once the window exists, and before listening starts, so a message cannot arrive without
    // a window to take it.
    bus_->setHandler([this](uint32_t message, int64_t wParam, int64_t lParam) {
        return window_->HandleMessage(message, wParam, lParam);
    });
    bus_->listen();
}

int StoredProfileId(zrv::TDM& dm) {
    const auto value =
        dm.Registry().ReadValue(zrv::HKEY_CURRENT_USER, dm.FOptionsFromConfigFile.ProfileRegFolder,
                                zrv::ActiveProfileIdValueName);
    // A DWORD is four bytes, lowest first: 04 00 00 00 gives 4. A value of another size counts as
    // not stored.
    if (!value || value->Data.size() != 4)
        return -1;
    return value->Data[0] | value->Data[1] << 8 | value->Data[2] << 16 | value->Data[3] << 24;
}

} // namespace zrvtest
