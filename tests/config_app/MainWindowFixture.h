// A main window on a private store, runtime folder and (optionally) a virtual mouse, with a
// stand-in for zrvmon on the message bus and answers for the modal dialogs.
#pragma once

#include "config_app/main_window/TZRVCFGMAIN.h"
#include "platform/MessageBus.h"
#include "platform/PointerSettings.h"
#include "profiles/TDM.h"

#include "../platform/ScopedEnv.h"
#include "VirtualMouseProcess.h"

#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <string>

namespace zrvtest {

// The monitor's stand-in: the bus peer program listening as "TZRVMONMAIN"; it prints one
// line "<message> <wParam> <lParam>" per message.
class MonitorPeer {
public:
    explicit MonitorPeer(const std::filesystem::path& busFolder);
    ~MonitorPeer();
    // Handles events until the peer has printed `line`; false if it does not.
    bool WaitForLine(const QString& line);
    QStringList Lines();

private:
    QProcess process_;
    QString output_;
};

// Answers every modal dialog that opens while it lives with `result`, keeping the texts of
// the dialog's labels.
class DialogAnswerer {
public:
    explicit DialogAnswerer(int result);
    int Count() const { return count_; }
    const QStringList& Texts() const { return texts_; }

private:
    QTimer timer_;
    int count_ = 0;
    QStringList texts_;
};

class MainWindowFixture {
public:
    // withMouse: a virtual mouse serves the window; otherwise no mouse is attached.
    explicit MainWindowFixture(bool withMouse);
    ~MainWindowFixture();

    zrv::TDM& Dm() { return *dm_; }
    zrv::TZRVCFGMAIN& Window() { return *window_; }
    zrv::MessageBus& Bus() { return *bus_; }
    zrv::testing::VirtualMouseProcess* Mouse() { return mouse_.get(); }
    std::filesystem::path BusFolder() const { return home_.path() / "run" / "zrv"; }
    std::filesystem::path Documents() const { return home_.path() / "Documents"; }
    const std::filesystem::path& Home() const { return home_.path(); }

    // Starts the monitor's stand-in (before the window, so the window does not start zrvmon).
    MonitorPeer& Peer();
    // The window with all its pages, as the user finds it once it has been painted; with
    // `firstPageOnly`, as it is before its first paint.
    void CreateWindow(bool firstPageOnly = false);

    // What the window asked of the desktop.
    QString loadChoice;
    QString saveChoice;
    QString lastStartFolder;
    QList<QUrl> openedUrls;
    QStringList startedPrograms;
    // Where the window sends the desktop's pointer settings (none when null); set before
    // CreateWindow.
    std::shared_ptr<zrv::PointerSettings> pointerSettings;

private:
    zrv::TempFolder home_;
    std::unique_ptr<zrv::ScopedEnv> env_[5];
    std::unique_ptr<zrv::testing::VirtualMouseProcess> mouse_;
    std::unique_ptr<MonitorPeer> peer_;
    std::unique_ptr<zrv::TDM> dm_;
    std::unique_ptr<zrv::MessageBus> bus_;
    std::unique_ptr<zrv::TZRVCFGMAIN> window_;
};

// The stored DWORD "ProfileID", or -1.
int StoredProfileId(zrv::TDM& dm);

} // namespace zrvtest
