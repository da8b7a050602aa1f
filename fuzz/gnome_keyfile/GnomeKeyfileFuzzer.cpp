// GNOME's settings file as the GNOME pointer backend meets it with GSettings' keyfile backend
// (the one the tests and sessions without dconf use): the input is the file's content, and
// the backend sets the three pointer settings into it. Nothing may crash or hang, and a
// setting reported as done must read back as set (a file that locks a key makes the setting
// fail instead).
#include "platform/GnomePointerBackend.h"
#include "platform/PointerMapping.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct KeyfileFolder {
    KeyfileFolder()
        : folder(std::filesystem::temp_directory_path() /
                 ("zrv-fuzz-keyfile-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~KeyfileFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const KeyfileFolder scratch;
    if (!zrv::GnomePointerBackend::Available())
        return 0; // the schema is not installed: nothing to test
    const std::filesystem::path file = scratch.folder / "keyfile";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    GSettingsBackend* backend = g_keyfile_settings_backend_new(file.c_str(), "/", nullptr);
    {
        zrv::GnomePointerBackend gnome(backend);
        const bool flatDone = gnome.SetAcceleration(0) == zrv::PointerSettingResult::Done;
        const bool speedDone = gnome.SetSpeed(15) == zrv::PointerSettingResult::Done;
        const bool clickDone = gnome.SetDoubleClickTime(321) == zrv::PointerSettingResult::Done;
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* schema =
            g_settings_schema_source_lookup(source, "org.gnome.desktop.peripherals.mouse", TRUE);
        GSettings* settings = g_settings_new_full(schema, backend, nullptr);
        gchar* profile = g_settings_get_string(settings, "accel-profile");
        const bool readBack =
            (!flatDone || g_strcmp0(profile, "flat") == 0) &&
            (!speedDone || g_settings_get_double(settings, "speed") == zrv::LibinputSpeedOf(15)) &&
            (!clickDone || g_settings_get_int(settings, "double-click") == 321);
        g_free(profile);
        g_object_unref(settings);
        g_settings_schema_unref(schema);
        if (!readBack)
            std::abort();
    }
    g_object_unref(backend);
    // Let GLib finish what the backend queued (file monitors, writes) before the next input.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return 0;
}
