// Profiles per application in the monitor: the rules of the store, and the watcher of the
// active window, which runs only while there are rules. Each change of the active window
// asks for the profile its rules give (at most once per change); nothing polls.
#pragma once

#include "app/ApplicationRules.h"

#include <QObject>

#include <functional>

namespace zrv {

class ActiveWindowWatcher;
class DesktopSettings;

class ApplicationProfiles : public QObject {
    Q_OBJECT
public:
    // switchTo: carries out a switch to a profile (0..4) for a newly active window.
    ApplicationProfiles(DesktopSettings& settings, std::function<void(int)> switchTo,
                        QObject* parent = nullptr);
    ~ApplicationProfiles() override;

    // Reads the rules again (at start and when zrvctl changed them) and starts or stops
    // watching the active window accordingly.
    void ReloadRules();

    // True when there are rules but this session offers no active-window source.
    bool Unavailable() const { return unavailable_; }
    const ApplicationRules& Rules() const { return rules_; }

    // The hint of the tray follows Unavailable().
    std::function<void(bool unavailable)> OnAvailabilityChanged;

private:
    void ActiveWindowChanged(const QStringList& classNames);

    DesktopSettings& settings_;
    std::function<void(int)> switchTo_;
    ApplicationRules rules_;
    ActiveWindowWatcher* watcher_ = nullptr;
    bool unavailable_ = false;
};

} // namespace zrv
