/*
 * Builds tables of libpulse and ALSA functions at run time, so the callers reach both libraries
 * through pointers. Each accessor fills its table on the first call and afterwards returns the
 * same pointer, or null when the library could not be resolved completely.
 */
#include "platform/SoundLibraries.h"

#include "common/LibraryLoader.h"

namespace zrv {

const PulseFunctions* PulseLibrary() {
    // Initialised once, even with several threads calling at the same time. A null result is kept
    // too, so a failed load is not tried again in this process.
    static const PulseFunctions* const loaded = []() -> const PulseFunctions* {
        // Static, because the returned pointer outlives the lambda.
        static PulseFunctions table{};
        LibraryLoader resolve("sound", "libpulse.so.0");
// The field name doubles as the symbol name: context_new is looked up as "pa_context_new", so a
// field must match its function without the prefix.
#define ZRV_RESOLVE(field) resolve(table.field, "pa_" #field)
        ZRV_RESOLVE(mainloop_new);
        ZRV_RESOLVE(mainloop_free);
        ZRV_RESOLVE(mainloop_get_api);
        ZRV_RESOLVE(mainloop_prepare);
        ZRV_RESOLVE(mainloop_poll);
        ZRV_RESOLVE(mainloop_dispatch);
        ZRV_RESOLVE(context_new);
        ZRV_RESOLVE(context_connect);
        ZRV_RESOLVE(context_disconnect);
        ZRV_RESOLVE(context_unref);
        ZRV_RESOLVE(context_get_state);
        ZRV_RESOLVE(context_errno);
        ZRV_RESOLVE(context_get_source_info_by_name);
        ZRV_RESOLVE(context_set_source_mute_by_index);
        ZRV_RESOLVE(operation_cancel);
        ZRV_RESOLVE(operation_unref);
        ZRV_RESOLVE(strerror);
#undef ZRV_RESOLVE
        // Callers test this one pointer instead of each function.
        return resolve.Complete() ? &table : nullptr;
    }();
    return loaded;
}

const AlsaFunctions* AlsaLibrary() {
    static const AlsaFunctions* const loaded = []() -> const AlsaFunctions* {
        static AlsaFunctions table{};
        LibraryLoader resolve("sound", "libasound.so.2");
// Same scheme with the ALSA prefix: mixer_open is looked up as "snd_mixer_open".
#define ZRV_RESOLVE(field) resolve(table.field, "snd_" #field)
        ZRV_RESOLVE(lib_error_set_handler);
        ZRV_RESOLVE(card_get_index);
        ZRV_RESOLVE(card_next);
        ZRV_RESOLVE(mixer_open);
        ZRV_RESOLVE(mixer_close);
        ZRV_RESOLVE(mixer_attach);
        ZRV_RESOLVE(mixer_load);
        ZRV_RESOLVE(mixer_selem_register);
        ZRV_RESOLVE(mixer_first_elem);
        ZRV_RESOLVE(mixer_elem_next);
        ZRV_RESOLVE(mixer_selem_is_active);
        ZRV_RESOLVE(mixer_selem_has_capture_switch);
        ZRV_RESOLVE(mixer_selem_get_name);
        ZRV_RESOLVE(mixer_selem_get_capture_switch);
        ZRV_RESOLVE(mixer_selem_set_capture_switch_all);
#undef ZRV_RESOLVE
        return resolve.Complete() ? &table : nullptr;
    }();
    return loaded;
}

} // namespace zrv
