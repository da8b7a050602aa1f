#include "platform/GnomePointerBackend.h"

#include "common/LibraryLoader.h"
#include "platform/PointerMapping.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <functional>
#include <optional>

namespace zrv {

namespace {

constexpr const char* MouseSchema = "org.gnome.desktop.peripherals.mouse";

// GIO is opened the first time a GNOME backend is asked for: only GNOME sessions use it, and
// loading it (with GObject and their dependencies) with every program that links the pointer
// settings cost each start a few milliseconds. Null when the library or a function is missing.
struct Gio {
    decltype(&g_settings_schema_source_get_default) schemaSourceGetDefault;
    decltype(&g_settings_schema_source_lookup) schemaSourceLookup;
    decltype(&g_settings_schema_has_key) schemaHasKey;
    decltype(&g_settings_schema_unref) schemaUnref;
    decltype(&g_settings_new_full) settingsNewFull;
    decltype(&g_settings_sync) settingsSync;
    decltype(&g_settings_set_string) setString;
    decltype(&g_settings_set_double) setDouble;
    decltype(&g_settings_set_int) setInt;
    decltype(&g_object_ref) objectRef;
    decltype(&g_object_unref) objectUnref;
};

const Gio* LoadGio() {
    static const std::optional<Gio> gio = []() -> std::optional<Gio> {
        LibraryLoader resolve("pointer", "libgio-2.0.so.0");
        Gio g{};
        resolve(g.schemaSourceGetDefault, "g_settings_schema_source_get_default");
        resolve(g.schemaSourceLookup, "g_settings_schema_source_lookup");
        resolve(g.schemaHasKey, "g_settings_schema_has_key");
        resolve(g.schemaUnref, "g_settings_schema_unref");
        resolve(g.settingsNewFull, "g_settings_new_full");
        resolve(g.settingsSync, "g_settings_sync");
        resolve(g.setString, "g_settings_set_string");
        resolve(g.setDouble, "g_settings_set_double");
        resolve(g.setInt, "g_settings_set_int");
        resolve(g.objectRef, "g_object_ref");
        resolve(g.objectUnref, "g_object_unref");
        if (resolve.Complete())
            return g;
        return std::nullopt;
    }();
    return gio ? &*gio : nullptr;
}

// Looks the schema up first: creating settings of a missing schema would abort the process.
GSettingsSchema* LookupMouseSchema(const Gio& gio) {
    GSettingsSchemaSource* source = gio.schemaSourceGetDefault();
    return source ? gio.schemaSourceLookup(source, MouseSchema, TRUE) : nullptr;
}

// Runs `set` on the mouse settings when the schema has `key`, and waits until the value
// has reached the store.
PointerSettingResult WithMouseKey(GSettingsBackend* backend, const char* key,
                                  const std::function<gboolean(const Gio&, GSettings*)>& set) {
    const Gio* gio = LoadGio();
    GSettingsSchema* schema = gio ? LookupMouseSchema(*gio) : nullptr;
    if (!schema) {
        return PointerSettingResult::Unsupported;
    }
    if (!gio->schemaHasKey(schema, key)) {
        gio->schemaUnref(schema);
        return PointerSettingResult::Unsupported;
    }
    GSettings* settings = gio->settingsNewFull(schema, backend, nullptr);
    const gboolean written = set(*gio, settings);
    gio->settingsSync();
    gio->objectUnref(settings);
    gio->schemaUnref(schema);
    return written ? PointerSettingResult::Done : PointerSettingResult::Failed;
}

} // namespace

GnomePointerBackend::GnomePointerBackend(GSettingsBackend* backend) {
    // A backend handed in was made through GIO, so GIO is there to keep it.
    if (const Gio* gio = backend ? LoadGio() : nullptr)
        backend_ = static_cast<GSettingsBackend*>(gio->objectRef(backend));
}

GnomePointerBackend::~GnomePointerBackend() {
    if (backend_) {
        LoadGio()->objectUnref(backend_);
    }
}

bool GnomePointerBackend::Available() {
    const Gio* gio = LoadGio();
    GSettingsSchema* schema = gio ? LookupMouseSchema(*gio) : nullptr;
    if (!schema) {
        return false;
    }
    gio->schemaUnref(schema);
    return true;
}

PointerSettingResult GnomePointerBackend::SetAcceleration(int level) {
    const char* profile = IsFlatProfileLevel(level) ? "flat" : "adaptive";
    return WithMouseKey(backend_, "accel-profile", [profile](const Gio& gio, GSettings* settings) {
        return gio.setString(settings, "accel-profile", profile);
    });
}

PointerSettingResult GnomePointerBackend::SetSpeed(int speed) {
    const double value = LibinputSpeedOf(speed);
    return WithMouseKey(backend_, "speed", [value](const Gio& gio, GSettings* settings) {
        return gio.setDouble(settings, "speed", value);
    });
}

PointerSettingResult GnomePointerBackend::SetWheelLines(int) {
    return PointerSettingResult::Unsupported;
}

PointerSettingResult GnomePointerBackend::SetDoubleClickTime(int milliseconds) {
    return WithMouseKey(backend_, "double-click",
                        [milliseconds](const Gio& gio, GSettings* settings) {
                            return gio.setInt(settings, "double-click", milliseconds);
                        });
}

} // namespace zrv
