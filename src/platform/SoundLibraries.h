// The sound libraries, loaded on the first mute toggle instead of at program start: a
// monitor that is never asked to mute maps neither libpulse (with the codec libraries it
// brings along) nor alsa-lib. Each table is filled once per process and kept.
#pragma once

#include <alsa/asoundlib.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

namespace zrv {

struct PulseFunctions {
    decltype(&::pa_mainloop_new) mainloop_new;
    decltype(&::pa_mainloop_free) mainloop_free;
    decltype(&::pa_mainloop_get_api) mainloop_get_api;
    decltype(&::pa_mainloop_prepare) mainloop_prepare;
    decltype(&::pa_mainloop_poll) mainloop_poll;
    decltype(&::pa_mainloop_dispatch) mainloop_dispatch;
    decltype(&::pa_context_new) context_new;
    decltype(&::pa_context_connect) context_connect;
    decltype(&::pa_context_disconnect) context_disconnect;
    decltype(&::pa_context_unref) context_unref;
    decltype(&::pa_context_get_state) context_get_state;
    decltype(&::pa_context_errno) context_errno;
    decltype(&::pa_context_get_source_info_by_name) context_get_source_info_by_name;
    decltype(&::pa_context_set_source_mute_by_index) context_set_source_mute_by_index;
    decltype(&::pa_operation_cancel) operation_cancel;
    decltype(&::pa_operation_unref) operation_unref;
    decltype(&::pa_strerror) strerror;
};

struct AlsaFunctions {
    decltype(&::snd_lib_error_set_handler) lib_error_set_handler;
    decltype(&::snd_card_get_index) card_get_index;
    decltype(&::snd_card_next) card_next;
    decltype(&::snd_mixer_open) mixer_open;
    decltype(&::snd_mixer_close) mixer_close;
    decltype(&::snd_mixer_attach) mixer_attach;
    decltype(&::snd_mixer_load) mixer_load;
    decltype(&::snd_mixer_selem_register) mixer_selem_register;
    decltype(&::snd_mixer_first_elem) mixer_first_elem;
    decltype(&::snd_mixer_elem_next) mixer_elem_next;
    decltype(&::snd_mixer_selem_is_active) mixer_selem_is_active;
    decltype(&::snd_mixer_selem_has_capture_switch) mixer_selem_has_capture_switch;
    decltype(&::snd_mixer_selem_get_name) mixer_selem_get_name;
    decltype(&::snd_mixer_selem_get_capture_switch) mixer_selem_get_capture_switch;
    decltype(&::snd_mixer_selem_set_capture_switch_all) mixer_selem_set_capture_switch_all;
};

// libpulse's functions; nullptr when the library (or one of the functions) is missing, which
// the caller treats like a sound server that does not answer.
const PulseFunctions* PulseLibrary();

// alsa-lib's functions; nullptr when missing, which the caller treats like no sound card.
const AlsaFunctions* AlsaLibrary();

} // namespace zrv
