/*
 * Mutes or unmutes the microphone by flipping a capture switch on one sound card, using alsa-lib
 * functions from a table that may be unavailable. The steps run in order: choose the card, open
 * and load its mixer, pick an element, flip it. Any failing step makes the result false.
 */
#include "platform/AlsaMicrophone.h"

#include "common/DebugLog.h"

#include "platform/SoundLibraries.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zrv {
namespace {

// alsa-lib prints its errors to stderr by default; they belong in the debug log.
void LogAlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    // A longer message is cut to 255 characters.
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    DebugLog("alsa: %s (%s:%d %s, %d)", text, file, line, function, err);
}

int DefaultCard(const AlsaFunctions& alsa) {
    if (const char* named = std::getenv("ALSA_CARD"); named != nullptr && named[0] != '\0')
        return alsa.card_get_index(named);
    // Starting from -1 asks for the first card; with no card it stays -1, which the caller
    // rejects.
    int card = -1;
    if (alsa.card_next(&card) != 0)
        return -1;
    return card;
}

snd_mixer_elem_t* FindCaptureSwitch(const AlsaFunctions& alsa, snd_mixer_t* mixer) {
    snd_mixer_elem_t* fallback = nullptr;
    for (snd_mixer_elem_t* elem = alsa.mixer_first_elem(mixer); elem != nullptr;
         elem = alsa.mixer_elem_next(elem)) {
        if (!alsa.mixer_selem_is_active(elem) || !alsa.mixer_selem_has_capture_switch(elem))
            continue;
        // An element named "Capture" wins wherever it stands in the list; otherwise the first
        // active one with a capture switch is used.
        if (std::string(alsa.mixer_selem_get_name(elem)) == "Capture")
            return elem;
        if (fallback == nullptr)
            fallback = elem;
    }
    return fallback;
}

bool FlipSwitch(const AlsaFunctions& alsa, snd_mixer_elem_t* elem) {
    int enabled = 0;
    if (alsa.mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &enabled) != 0)
        return false;
    // The left channel decides for all: with left on and right off, both end up off.
    return alsa.mixer_selem_set_capture_switch_all(elem, enabled ? 0 : 1) == 0;
}

} // namespace

bool ToggleAlsaCaptureSwitch() {
    const AlsaFunctions* library = AlsaLibrary();
    if (library == nullptr)
        return false;
    const AlsaFunctions& alsa = *library;
    alsa.lib_error_set_handler(LogAlsaError);
    const int card = DefaultCard(alsa);
    if (card < 0)
        return false;
    const std::string device = "hw:" + std::to_string(card);
    snd_mixer_t* mixer = nullptr;
    if (alsa.mixer_open(&mixer, 0) != 0)
        return false;
    bool toggled = false;
    // Elements can be found only after attach, register and load, in this order; the chain stops
    // at the first failure.
    if (alsa.mixer_attach(mixer, device.c_str()) == 0 &&
        alsa.mixer_selem_register(mixer, nullptr, nullptr) == 0 && alsa.mixer_load(mixer) == 0) {
        if (snd_mixer_elem_t* elem = FindCaptureSwitch(alsa, mixer))
            toggled = FlipSwitch(alsa, elem);
    }
    // Reached on every path once the mixer is open. Elements belong to the mixer, so none may be
    // used after this.
    alsa.mixer_close(mixer);
    return toggled;
}

} // namespace zrv
