#include "platform/AlsaMicrophone.h"

#include "common/DebugLog.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zrv {
namespace {

// alsa-lib prints its errors to stderr by default; they belong in the debug log.
void LogAlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    DebugLog("alsa: %s (%s:%d %s, %d)", text, file, line, function, err);
}

int DefaultCard() {
    if (const char* named = std::getenv("ALSA_CARD"); named != nullptr && named[0] != '\0')
        return snd_card_get_index(named);
    int card = -1;
    if (snd_card_next(&card) != 0)
        return -1;
    return card;
}

snd_mixer_elem_t* FindCaptureSwitch(snd_mixer_t* mixer) {
    snd_mixer_elem_t* fallback = nullptr;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem != nullptr;
         elem = snd_mixer_elem_next(elem)) {
        if (!snd_mixer_selem_is_active(elem) || !snd_mixer_selem_has_capture_switch(elem))
            continue;
        if (std::string(snd_mixer_selem_get_name(elem)) == "Capture")
            return elem;
        if (fallback == nullptr)
            fallback = elem;
    }
    return fallback;
}

bool FlipSwitch(snd_mixer_elem_t* elem) {
    int enabled = 0;
    if (snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &enabled) != 0)
        return false;
    return snd_mixer_selem_set_capture_switch_all(elem, enabled ? 0 : 1) == 0;
}

} // namespace

bool ToggleAlsaCaptureSwitch() {
    snd_lib_error_set_handler(LogAlsaError);
    const int card = DefaultCard();
    if (card < 0)
        return false;
    const std::string device = "hw:" + std::to_string(card);
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) != 0)
        return false;
    bool toggled = false;
    if (snd_mixer_attach(mixer, device.c_str()) == 0 &&
        snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 && snd_mixer_load(mixer) == 0) {
        if (snd_mixer_elem_t* elem = FindCaptureSwitch(mixer))
            toggled = FlipSwitch(elem);
    }
    snd_mixer_close(mixer);
    return toggled;
}

} // namespace zrv
