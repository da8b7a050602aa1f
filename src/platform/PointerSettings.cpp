/*
 * Passes pointer settings to a single desktop backend and remembers which ones it cannot take.
 * Calls that need the backend lock the mutex and get it from Backend(), which runs the chooser on
 * first use. The outcome of a setting goes to Report, which logs failures and collects unsupported
 * settings for Unsupported().
 */
#include "platform/PointerSettings.h"

#include "common/DebugLog.h"
#include "platform/GnomePointerBackend.h"
#include "platform/KdePointerBackend.h"
#include "platform/X11PointerBackend.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace zrv {

namespace {

std::string Lowered(const char* text) {
    // getenv gives null for an unset variable; it becomes an empty string here, so unset and empty
    // are treated alike.
    std::string lowered = text ? text : "";
    // std::tolower is undefined for negative char values, hence the unsigned char parameter.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Desktops that keep their pointer settings in GNOME's schema.
bool IsGnomeLike(const std::string& desktop) {
    // XDG_CURRENT_DESKTOP may be a colon-separated list such as "ubuntu:GNOME", so a part of the
    // lowered text is searched for instead of comparing the whole.
    return Contains(desktop, "gnome") || Contains(desktop, "unity") ||
           Contains(desktop, "budgie") || Contains(desktop, "pantheon");
}

std::unique_ptr<PointerBackend> BackendNamed(const std::string& name) {
    if (name == "x11") {
        return std::make_unique<X11PointerBackend>();
    }
    if (name == "gnome") {
        return std::make_unique<GnomePointerBackend>();
    }
    if (name == "kde") {
        return std::make_unique<KdePointerBackend>();
    }
    return nullptr;
}

std::string NameOf(const PointerBackend* backend) {
    return backend ? backend->Name() : "none";
}

} // namespace

PointerSettings::PointerSettings(std::unique_ptr<PointerBackend> backend)
    : backend_(std::move(backend)) {}

PointerSettings::PointerSettings(Chooser chooser) : chooser_(std::move(chooser)) {}

PointerBackend* PointerSettings::Backend() const {
    if (chooser_) {
        // The chooser is emptied before it runs, so the choice happens once even when it yields
        // null; a desktop without a backend is not probed again.
        backend_ = std::exchange(chooser_, {})();
        DebugLog("pointer: settings go to %s", NameOf(backend_.get()).c_str());
    }
    return backend_.get();
}

std::unique_ptr<PointerBackend> PointerSettings::ChooseBackend() {
    // A forced name skips the probes below: "x11" yields the X backend without asking whether the
    // server is reachable.
    const std::string forced = Lowered(std::getenv("ZRV_POINTER_BACKEND"));
    if (!forced.empty()) {
        return BackendNamed(forced); // "none" and unknown names: nothing
    }
    const std::string desktop = Lowered(std::getenv("XDG_CURRENT_DESKTOP"));
    // KDE is accepted by its name alone. A GNOME-like desktop whose backend is not available falls
    // through to the X server test.
    if (Contains(desktop, "kde")) {
        return std::make_unique<KdePointerBackend>();
    }
    if (IsGnomeLike(desktop) && GnomePointerBackend::Available()) {
        return std::make_unique<GnomePointerBackend>();
    }
    const char* display = std::getenv("DISPLAY");
    if (display && display[0] != '\0' && X11PointerBackend::Reachable()) {
        return std::make_unique<X11PointerBackend>();
    }
    return nullptr;
}

std::shared_ptr<PointerSettings> PointerSettings::ForRunningDesktop() {
    // std::make_shared cannot reach the private constructor, so the object is created with new.
    return std::shared_ptr<PointerSettings>(new PointerSettings(Chooser(ChooseBackend)));
}

std::string PointerSettings::BackendName() const {
    std::lock_guard lock(mutex_);
    return NameOf(Backend());
}

void PointerSettings::ApplyPointerSettings(const TPointerSettingsBlock& block) {
    std::lock_guard lock(mutex_);
    // Must come before any Report, which reads backend_ directly to name the backend.
    PointerBackend* backend = Backend();
    if (!backend) {
        Report("pointer settings", PointerSettingResult::Unsupported);
        return;
    }
    // A level without a table entry skips the acceleration only; speed and wheel lines are still
    // set.
    if (IsAccelerationLevel(block.AccelerationLevel)) {
        Report("acceleration", backend->SetAcceleration(block.AccelerationLevel));
    } else {
        DebugLog("pointer: acceleration level %d has no parameters, left as it is",
                 block.AccelerationLevel);
    }
    Report("pointer speed", backend->SetSpeed(block.PointerSpeed));
    Report("wheel scroll lines", backend->SetWheelLines(block.WheelScrollLines));
}

void PointerSettings::SetDoubleClickTime(int milliseconds) {
    std::lock_guard lock(mutex_);
    PointerBackend* backend = Backend();
    Report("double-click time",
           backend ? backend->SetDoubleClickTime(milliseconds) : PointerSettingResult::Unsupported);
}

std::set<std::string> PointerSettings::Unsupported() const {
    std::lock_guard lock(mutex_);
    return unsupported_;
}

void PointerSettings::Report(const char* setting, PointerSettingResult result) {
    const std::string what = NameOf(backend_.get()) + ": " + setting;
    switch (result) {
    case PointerSettingResult::Done:
        return;
    case PointerSettingResult::Failed:
        DebugLog("pointer: setting the %s failed", what.c_str());
        return;
    case PointerSettingResult::Unsupported:
        // insert tells whether the text is new, so repeating an unsupported setting logs nothing
        // more, whereas a failure is logged each time.
        if (unsupported_.insert(what).second) {
            DebugLog("pointer: the desktop cannot take this setting (%s)", what.c_str());
        }
        return;
    }
}

} // namespace zrv
