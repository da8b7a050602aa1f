// What the main window asks of the desktop: the profile file dialogs, opening a document or
// an address, and starting the monitor program. Tests replace them; the defaults are Qt's
// file dialogs, QDesktopServices and QProcess::startDetached (an argument list, never a
// shell).
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace zrv {

struct MainWindowServices {
    // The chosen file, or empty when the dialog was cancelled. `startFolder` ends with '/'.
    std::function<QString(const QString& startFolder)> chooseProfileToLoad;
    std::function<QString(const QString& startFolder)> chooseProfileToSave;
    // Hands a file or an address to the desktop; false when nothing took it.
    std::function<bool(const QUrl& target)> openUrl;
    // Starts `program` in `workingFolder` without waiting for it.
    std::function<bool(const QString& program, const QString& workingFolder)> startProgram;
};

// The services of a real session.
MainWindowServices DesktopServices();

// The filter of both profile dialogs.
QString ProfileFileFilter();

} // namespace zrv
