/*
 * Translates between the radios' positions and the values stored in the profile, and applies
 * switch and colour changes to the records passed in. One table per radio group serves both
 * directions, so the two cannot disagree. Nothing here keeps state beyond constant tables, and no
 * function stores a profile or talks to the mouse; that is left to the caller.
 */
#include "config_app/pages/lighting/LightingRules.h"

#include <algorithm>

namespace zrv {

namespace {

// The position is the radio's index, so the order must match the page's buttons. The off code
// comes last although it is the smallest value.
constexpr std::array<int, LightModeRadioCount> LightModes{2, 4, 8, 16, 32, LightOffMode};
constexpr std::array<int, 3> Brightness{1, 2, 3};
constexpr std::array<int, 4> BreathSpeeds{0, 1, 3, 6};

// No table contains -1, so that result cannot be mistaken for a stored value.
template <size_t N> int ValueAt(const std::array<int, N>& values, int index) {
    return index >= 0 && index < static_cast<int>(N) ? values[static_cast<size_t>(index)] : -1;
}

template <size_t N> int IndexOf(const std::array<int, N>& values, int value) {
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

constexpr std::array<uint32_t, SwatchCount> Swatches{
    0xFFAA6CE7, 0xFFB30AD7, 0xFFC90BFF, 0xFFCE0ADA, 0xFFD90A7E, 0xFF2484EA, 0xFF0048FE,
    0xFF0E0FFF, 0xFF0F0FBD, 0xFF5907FF, 0xFF790CFF, 0xFFA10CFE, 0xFF00CF7B, 0xFF00D09E,
    0xFF00CBCF, 0xFF6BE1E3, 0xFF29C5FE, 0xFF26A2EA, 0xFF649EF0, 0xFFF6FF4E, 0xFFC9FF4F,
    0xFFA6FF4F, 0xFF84FF4E, 0xFF00FF01, 0xFF02B534, 0xFF00A536, 0xFFB90001, 0xFFFE0000,
    0xFFFF4700, 0xFEFF6B01, 0xFFFF9D45, 0xFFFFBA58, 0xFFF8E801};

} // namespace

int LightModeOfRadio(int radio) {
    return ValueAt(LightModes, radio);
}
int RadioOfLightMode(int mode) {
    return IndexOf(LightModes, mode);
}
int BrightnessOfRadio(int radio) {
    return ValueAt(Brightness, radio);
}
int RadioOfBrightness(int level) {
    return IndexOf(Brightness, level);
}
int BreathSpeedOfRadio(int radio) {
    return ValueAt(BreathSpeeds, radio);
}
int RadioOfBreathSpeed(int speed) {
    return IndexOf(BreathSpeeds, speed);
}

// Each switch is stored twice, in the configuration and in the LED block, and both must agree. The
// mode in use before switching off is not remembered: 16 becomes 1 when the effects go off and 2
// when they come back on.
void SetLightSwitch(TMOUSECONFIGINFO& config, LightSwitch which, bool on) {
    const int value = on ? 1 : 0;
    TLEDCONFIG& led = config.LEDConfig;
    switch (which) {
    case LightSwitch::Breathing:
        config.breathingLightOnoff = value;
        led.LIGHT_ID_1_ONOFF = static_cast<uint8_t>(value);
        break;
    case LightSwitch::Scrolling:
        config.scrollingLightOnoff = value;
        led.LIGHT_ID_2_ONOFF = static_cast<uint8_t>(value);
        break;
    case LightSwitch::Effects:
        config.lightEffectOnoff = value;
        if (!on)
            led.LIGHT_MODE = LightOffMode;
        else if (led.LIGHT_MODE == LightOffMode)
            led.LIGHT_MODE = static_cast<uint8_t>(LightModes[0]);
        led.LIGHT_ID_3_ONOFF = static_cast<uint8_t>(value);
        break;
    }
}

void SetLedColour(TLEDCONFIG& led, uint32_t argb) {
    led.R = static_cast<uint8_t>(argb >> 16);
    led.G = static_cast<uint8_t>(argb >> 8);
    led.B = static_cast<uint8_t>(argb);
}

// Alpha is not stored, so 0xFEFF6B01 comes back as 0xFFFF6B01.
uint32_t LedColour(const TLEDCONFIG& led) {
    return 0xFF000000u | uint32_t{led.R} << 16 | uint32_t{led.G} << 8 | led.B;
}

// Works on a copy, so the caller's record keeps its real colour; 0x24 becomes 0xDB.
TLEDCONFIG InvertedForPreview(const TLEDCONFIG& led) {
    TLEDCONFIG inverted = led;
    inverted.R = static_cast<uint8_t>(~led.R);
    inverted.G = static_cast<uint8_t>(~led.G);
    inverted.B = static_cast<uint8_t>(~led.B);
    return inverted;
}

const std::array<uint32_t, SwatchCount>& SwatchColours() {
    return Swatches;
}

} // namespace zrv
