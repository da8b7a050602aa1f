// The monitor's notification-area icon and its menu (Config, About (hidden), Exit).
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace zrv {

class MonitorTray : public QObject {
    Q_OBJECT
public:
    explicit MonitorTray(QObject* parent = nullptr);
    ~MonitorTray() override;

    // Hint and menu captions in the current language.
    void ApplyTexts();
    // The hint tells that the mouse is present but this user may not open it; the first time
    // it becomes true a notification says so once.
    void SetAccessDenied(bool denied);

    QMenu* menu() const { return MyPopupMenu; }
    // False where the desktop offers no notification area; the monitor runs on without it.
    bool visible() const;

signals:
    void configRequested(); // click on the icon, or the Config item
    void aboutRequested();
    void exitRequested();

private:
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* MyPopupMenu = nullptr;
    QAction* Config1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Exit1 = nullptr;
    bool accessDenied_ = false;
    bool accessNotified_ = false;
};

} // namespace zrv
