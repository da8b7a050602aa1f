// The yardstick of the monitor's memory: a bare Qt tray program, an icon with a menu of
// three entries and a hidden window, as zrvmon has. Prints "ready" once its event loop runs.
//   bench_bare_tray [ICON]     (a drawn icon when no file is given)
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QIcon icon;
    if (argc > 1)
        icon = QIcon(QString::fromLocal8Bit(argv[1]));
    if (icon.availableSizes().isEmpty()) {
        QPixmap picture(32, 32);
        picture.fill(Qt::darkRed);
        icon = QIcon(picture);
    }
    QWidget hidden;
    QMenu menu;
    menu.addAction(QStringLiteral("Config"));
    menu.addAction(QStringLiteral("About"))->setVisible(false);
    menu.addAction(QStringLiteral("Exit"), &app, &QCoreApplication::quit);
    QSystemTrayIcon tray(icon);
    tray.setContextMenu(&menu);
    tray.setToolTip(QStringLiteral("Tray"));
    tray.show();
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
