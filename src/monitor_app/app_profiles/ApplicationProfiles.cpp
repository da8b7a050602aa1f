/*
 * Loads the rules, keeps an active-window watcher only while there are some, and passes the
 * profile a window's class names select to the switchTo callback. ReloadRules must run once before
 * anything is watched.
 */
#include "monitor_app/app_profiles/ApplicationProfiles.h"

#include "app/DesktopSettings.h"
#include "common/DebugLog.h"
#include "platform/ActiveWindowWatcher.h"

#include <cstdio>

namespace zrv {

ApplicationProfiles::ApplicationProfiles(DesktopSettings& settings,
                                         std::function<void(int)> switchTo, QObject* parent)
    : QObject(parent), settings_(settings), switchTo_(std::move(switchTo)) {}

// The watcher is a child object, so the QObject base deletes it.
ApplicationProfiles::~ApplicationProfiles() = default;

void ApplicationProfiles::ReloadRules() {
    std::string error;
    if (!settings_.LoadRules(rules_, error))
        std::fprintf(stderr, "zrvmon: %s; no profiles per application\n", error.c_str());
    const bool wasUnavailable = unavailable_;
    if (rules_.empty()) {
        delete watcher_; // no rules: no X connection kept for them
        watcher_ = nullptr;
        // Without rules nothing is missing, so the hint goes away.
        unavailable_ = false;
    } else if (watcher_ == nullptr) {
        watcher_ = new ActiveWindowWatcher(this);
        connect(watcher_, &ActiveWindowWatcher::activeWindowChanged, this,
                &ApplicationProfiles::ActiveWindowChanged);
        // Determined only when a watcher is created; later reloads with rules keep both watcher
        // and result.
        unavailable_ = !watcher_->Available();
    }
    if (unavailable_ != wasUnavailable && OnAvailabilityChanged)
        OnAvailabilityChanged(unavailable_);
}

void ApplicationProfiles::ActiveWindowChanged(const QStringList& classNames) {
    std::vector<std::string> names;
    for (const QString& name : classNames)
        names.push_back(name.toStdString());
    const std::optional<int> profile = ProfileForWindow(rules_, names);
    // The log counts profiles from 1, so index 2 prints as 3 and 0 means no rule matched.
    DebugLog("active window: class '%s', profile %d", qPrintable(classNames.join(' ')),
             profile ? *profile + 1 : 0);
    if (profile)
        switchTo_(*profile);
}

} // namespace zrv
