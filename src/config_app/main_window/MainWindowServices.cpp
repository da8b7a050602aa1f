#include "config_app/main_window/MainWindowServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>

namespace zrv {

QString ProfileFileFilter() {
    return QStringLiteral("pfd (*.pfd)");
}

MainWindowServices DesktopServices() {
    MainWindowServices services;
    // The dialogs have no owner window, as the buttons' mouse-up runs them.
    services.chooseProfileToLoad = [](const QString& startFolder) {
        return QFileDialog::getOpenFileName(nullptr, QString(), startFolder, ProfileFileFilter());
    };
    services.chooseProfileToSave = [](const QString& startFolder) {
        QFileDialog dialog(nullptr, QString(), startFolder, ProfileFileFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pfd"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    services.openUrl = [](const QUrl& target) { return QDesktopServices::openUrl(target); };
    services.startProgram = [](const QString& program, const QString& workingFolder) {
        return QProcess::startDetached(program, {}, workingFolder);
    };
    return services;
}

} // namespace zrv
