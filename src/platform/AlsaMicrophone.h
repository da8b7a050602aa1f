// Mute toggle through the ALSA mixer, for systems without a sound server.
#pragma once

namespace zrv {

// Flips the capture switch of the default sound card (ALSA_CARD when set, else the first
// card). False when there is no card or the card has no capture switch.
bool ToggleAlsaCaptureSwitch();

} // namespace zrv
