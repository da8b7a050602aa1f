#include "platform/GnomePointerBackend.h"

#include "platform/PointerMapping.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <functional>

namespace zrv {

namespace {

constexpr const char* MouseSchema = "org.gnome.desktop.peripherals.mouse";

// Looks the schema up first: creating settings of a missing schema would abort the process.
GSettingsSchema* LookupMouseSchema() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return source ? g_settings_schema_source_lookup(source, MouseSchema, TRUE) : nullptr;
}

// Runs `set` on the mouse settings when the schema has `key`, and waits until the value
// has reached the store.
PointerSettingResult WithMouseKey(GSettingsBackend* backend, const char* key,
                                  const std::function<gboolean(GSettings*)>& set) {
    GSettingsSchema* schema = LookupMouseSchema();
    if (!schema) {
        return PointerSettingResult::Unsupported;
    }
    if (!g_settings_schema_has_key(schema, key)) {
        g_settings_schema_unref(schema);
        return PointerSettingResult::Unsupported;
    }
    GSettings* settings = g_settings_new_full(schema, backend, nullptr);
    const gboolean written = set(settings);
    g_settings_sync();
    g_object_unref(settings);
    g_settings_schema_unref(schema);
    return written ? PointerSettingResult::Done : PointerSettingResult::Failed;
}

} // namespace

GnomePointerBackend::GnomePointerBackend(GSettingsBackend* backend)
    : backend_(backend ? static_cast<GSettingsBackend*>(g_object_ref(backend)) : nullptr) {}

GnomePointerBackend::~GnomePointerBackend() {
    if (backend_) {
        g_object_unref(backend_);
    }
}

bool GnomePointerBackend::Available() {
    GSettingsSchema* schema = LookupMouseSchema();
    if (!schema) {
        return false;
    }
    g_settings_schema_unref(schema);
    return true;
}

PointerSettingResult GnomePointerBackend::SetAcceleration(int level) {
    const char* profile = IsFlatProfileLevel(level) ? "flat" : "adaptive";
    return WithMouseKey(backend_, "accel-profile", [profile](GSettings* settings) {
        return g_settings_set_string(settings, "accel-profile", profile);
    });
}

PointerSettingResult GnomePointerBackend::SetSpeed(int speed) {
    const double value = LibinputSpeedOf(speed);
    return WithMouseKey(backend_, "speed", [value](GSettings* settings) {
        return g_settings_set_double(settings, "speed", value);
    });
}

PointerSettingResult GnomePointerBackend::SetWheelLines(int) {
    return PointerSettingResult::Unsupported;
}

PointerSettingResult GnomePointerBackend::SetDoubleClickTime(int milliseconds) {
    return WithMouseKey(backend_, "double-click", [milliseconds](GSettings* settings) {
        return g_settings_set_int(settings, "double-click", milliseconds);
    });
}

} // namespace zrv
