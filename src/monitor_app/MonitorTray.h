// The monitor's notification-area icon and its menu (Config, About (hidden), the check item
// that shows the mouse's own changes on screen, Exit).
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
    // The hint adds that profiles per application cannot switch in this session.
    void SetApplicationSwitchingUnavailable(bool unavailable);
    // The check mark of the "show changes" item, without emitting showChangesToggled.
    void SetShowChanges(bool on);

    QMenu* menu() const { return MyPopupMenu; }
    // False where the desktop offers no notification area; the monitor runs on without it.
    bool visible() const;

signals:
    void configRequested(); // click on the icon, or the Config item
    void aboutRequested();
    void exitRequested();
    void showChangesToggled(bool on); // the user checked or unchecked the item

private:
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* MyPopupMenu = nullptr;
    QAction* Config1 = nullptr;
    QAction* About1 = nullptr;
    QAction* ShowChanges1 = nullptr;
    QAction* Exit1 = nullptr;
    bool accessDenied_ = false;
    bool switchingUnavailable_ = false;
    bool accessNotified_ = false;
};

} // namespace zrv
