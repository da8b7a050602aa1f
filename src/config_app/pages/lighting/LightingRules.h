// The rules of the lighting page that need no widget: value encodings of its radios, the
// light switches and the colour change, on the profile's configuration record.
#pragma once

#include "common/ProfileRecords.h"

#include <array>
#include <cstdint>

namespace zrv {

constexpr int LightModeRadioCount = 6; // MODE 1..5 and the hidden MODE OFF
constexpr int LightOffMode = 1;
constexpr int SwatchCount = 33;

// LIGHTMODE1..LIGHTMODE6 (index 0..5) store 2, 4, 8, 16, 32 and 1; -1 for another index.
int LightModeOfRadio(int radio);
// The radio of a light mode, or -1.
int RadioOfLightMode(int mode);

// Brightness radios LOW, MIDDLE, HIGH (index 0..2) store 1, 2, 3.
int BrightnessOfRadio(int radio);
int RadioOfBrightness(int level);
// Breathing-speed radios FULL LIGHT, HIGH, MIDDLE, LOW (index 0..3) store 0, 1, 3, 6.
int BreathSpeedOfRadio(int radio);
int RadioOfBreathSpeed(int speed);

enum class LightSwitch { Breathing, Scrolling, Effects };
// A light switch box changed. EFFECTS off turns the light mode off; on, it brings back
// MODE 1 when the mode was off and keeps any other mode.
void SetLightSwitch(TMOUSECONFIGINFO& config, LightSwitch which, bool on);

// The colour bytes of an ARGB value into the LED record (alpha ignored).
void SetLedColour(TLEDCONFIG& led, uint32_t argb);
uint32_t LedColour(const TLEDCONFIG& led); // opaque ARGB
// The record as the LED preview command carries it: R, G and B inverted.
TLEDCONFIG InvertedForPreview(const TLEDCONFIG& led);

// Swatch colours, Rectangle10 .. Rectangle42 in order.
const std::array<uint32_t, SwatchCount>& SwatchColours();

} // namespace zrv
