// The desktop's pointer settings as Apply and the pointer page set them: acceleration level,
// pointer speed, wheel lines and the double-click time. The backend is picked at run time:
// ZRV_POINTER_BACKEND (x11, gnome, kde, none) when set, else the running desktop
// (XDG_CURRENT_DESKTOP: GNOME and its relatives through GSettings, KDE through its files),
// else the X server when $DISPLAY answers, else none. A setting the chosen desktop cannot
// take is reported once in the debug log, never pretended.
#pragma once

#include "platform/PointerBackend.h"
#include "platform/PointerSettingsBlock.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace zrv {

class PointerSettings : public PointerSettingsSink {
public:
    // A null backend: nothing can be set, every setting is reported as unsupported.
    explicit PointerSettings(std::unique_ptr<PointerBackend> backend);

    // The backend for the running desktop (see above), chosen when a setting is first made:
    // finding it may ask the X server, which a program's start need not wait for.
    static std::shared_ptr<PointerSettings> ForRunningDesktop();
    static std::unique_ptr<PointerBackend> ChooseBackend();

    std::string BackendName() const;

    // Acceleration (a level outside 0..3 leaves it as it is), speed and wheel lines. Safe on
    // any thread; the worker of Apply calls it.
    void ApplyPointerSettings(const TPointerSettingsBlock& block) override;
    // The desktop's double-click time. The own process's comes from SetDoubleClickTimeHere
    // (PointerSettingsQt.h).
    void SetDoubleClickTime(int milliseconds);

    // "<backend>: <setting>" of every setting reported as impossible so far.
    std::set<std::string> Unsupported() const;

private:
    using Chooser = std::function<std::unique_ptr<PointerBackend>()>;
    explicit PointerSettings(Chooser chooser);

    // The backend (null for none), chosen on the first call. The mutex is held.
    PointerBackend* Backend() const;
    void Report(const char* setting, PointerSettingResult result);

    mutable Chooser chooser_; // empty once the backend is chosen
    mutable std::unique_ptr<PointerBackend> backend_;
    mutable std::mutex mutex_; // the backend is used by one caller at a time
    std::set<std::string> unsupported_;
};

} // namespace zrv
