/*
 * Builds the tray icon with its menu and turns clicks into signals, leaving the actions to whoever
 * connects to them. The state setters store a flag and then call ApplyTexts, which rebuilds the
 * whole hint from the flags and the current language. A language change therefore needs nothing
 * more than another call of ApplyTexts.
 */
#include "monitor_app/MonitorTray.h"

#include "common/DebugLog.h"
#include "common/ProgramFolder.h"
#include "device/HidAccess.h"
#include "i18n/qt/QtTranslate.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace zrv {
namespace {

// images/0409/icons/logo.ico of the program folder, whatever the language; a plain drawn
// icon when the file is missing or unreadable.
QIcon TrayIconPicture() {
    const auto file = ProgramFolder() / "images" / "0409" / "icons" / "logo.ico";
    QIcon icon(QString::fromStdString(file.string()));
    // Constructing a QIcon reports no load failure, so an icon without any size is taken as the
    // sign that no usable picture was found.
    if (!icon.availableSizes().isEmpty())
        return icon;
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.setPen(QPen(QColor(0xE0, 0x30, 0x30), 2));
    painter.drawRoundedRect(QRectF(8, 2, 16, 28), 8, 8);
    painter.drawLine(QPointF(16, 3), QPointF(16, 12));
    return QIcon(picture);
}

} // namespace

MonitorTray::MonitorTray(QObject* parent) : QObject(parent) {
    // A QMenu accepts only a widget as parent and this object is none, so the menu has no owner
    // and the destructor deletes it. The captions given here stand until the first ApplyTexts.
    MyPopupMenu = new QMenu();
    MyPopupMenu->setObjectName("MyPopupMenu");
    Config1 = MyPopupMenu->addAction("Config");
    Config1->setObjectName("Config1");
    About1 = MyPopupMenu->addAction("About");
    About1->setObjectName("About1");
    About1->setVisible(false);
    ShowChanges1 = MyPopupMenu->addAction("SHOW MOUSE CHANGES ON SCREEN");
    ShowChanges1->setObjectName("ShowChanges1");
    ShowChanges1->setCheckable(true);
    ShowChanges1->setChecked(true);
    Exit1 = MyPopupMenu->addAction("Exit");
    Exit1->setObjectName("Exit1");
    connect(Config1, &QAction::triggered, this, &MonitorTray::configRequested);
    connect(About1, &QAction::triggered, this, &MonitorTray::aboutRequested);
    connect(Exit1, &QAction::triggered, this, &MonitorTray::exitRequested);
    // The checked state that triggered carries becomes the argument of showChangesToggled.
    connect(ShowChanges1, &QAction::triggered, this, &MonitorTray::showChangesToggled);

    TrayIcon1 = new QSystemTrayIcon(TrayIconPicture(), this);
    TrayIcon1->setObjectName("TrayIcon1");
    TrayIcon1->setContextMenu(MyPopupMenu);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons, such as the context click that opens the menu, must not start the
                // configuration program.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit configRequested();
            });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        DebugLog("monitor: no notification area on this desktop; running without a tray icon");
    TrayIcon1->show();
}

MonitorTray::~MonitorTray() {
    // The icon goes before the menu, because it still refers to it as its context menu.
    delete TrayIcon1;
    delete MyPopupMenu;
}

bool MonitorTray::visible() const {
    return TrayIcon1->isVisible();
}

void MonitorTray::SetAccessDenied(bool denied) {
    accessDenied_ = denied;
    ApplyTexts();
    if (denied && !accessNotified_ && TrayIcon1->isVisible()) {
        TrayIcon1->showMessage(translateQ("GAMING MOUSE DRIVER"),
                               translateQ(MouseAccessDeniedText));
    }
    // Once set, this stays set for the life of the object. Reading restarts after each arrival and
    // reports its access check again, so without it a mouse plugged in repeatedly would bring up
    // the same notification each time.
    accessNotified_ = accessNotified_ || denied;
}

void MonitorTray::SetApplicationSwitchingUnavailable(bool unavailable) {
    switchingUnavailable_ = unavailable;
    ApplyTexts();
}

void MonitorTray::SetShowChanges(bool on) {
    ShowChanges1->setChecked(on); // setChecked does not emit triggered
}

void MonitorTray::ApplyTexts() {
    // The title stands alone when both flags are false; each flag that is true appends one line,
    // so the hint has one to three parts.
    QString hint = translateQ("GAMING MOUSE DRIVER");
    if (accessDenied_)
        hint += "\n" + translateQ(MouseAccessDeniedText);
    if (switchingUnavailable_)
        hint += "\n" + translateQ("Profiles per application cannot switch in this session");
    TrayIcon1->setToolTip(hint);
    Config1->setText(translateQ("CONFIG"));
    About1->setText(translateQ("ABOUT"));
    ShowChanges1->setText(translateQ("SHOW MOUSE CHANGES ON SCREEN"));
    Exit1->setText(translateQ("EXIT"));
}

} // namespace zrv
