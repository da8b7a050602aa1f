#include "input/EvdevKeyMap.h"

#include "input/KeyNames.h"

#include <linux/input-event-codes.h>

namespace zrv {

namespace {

struct KeyPair {
    uint16_t evdev;
    uint16_t vk;
    uint8_t extended;
};

// Canonical pairs: the first pair of an evdev code is its forward mapping, the first pair of
// a (virtual key, flag) its inverse.
constexpr KeyPair Pairs[] = {
    {KEY_ESC, 0x1B, 0},
    {KEY_1, 0x31, 0},
    {KEY_2, 0x32, 0},
    {KEY_3, 0x33, 0},
    {KEY_4, 0x34, 0},
    {KEY_5, 0x35, 0},
    {KEY_6, 0x36, 0},
    {KEY_7, 0x37, 0},
    {KEY_8, 0x38, 0},
    {KEY_9, 0x39, 0},
    {KEY_0, 0x30, 0},
    {KEY_MINUS, 0xBD, 0},
    {KEY_EQUAL, 0xBB, 0},
    {KEY_BACKSPACE, 0x08, 0},
    {KEY_TAB, 0x09, 0},
    {KEY_Q, 'Q', 0},
    {KEY_W, 'W', 0},
    {KEY_E, 'E', 0},
    {KEY_R, 'R', 0},
    {KEY_T, 'T', 0},
    {KEY_Y, 'Y', 0},
    {KEY_U, 'U', 0},
    {KEY_I, 'I', 0},
    {KEY_O, 'O', 0},
    {KEY_P, 'P', 0},
    {KEY_LEFTBRACE, 0xDB, 0},
    {KEY_RIGHTBRACE, 0xDD, 0},
    {KEY_ENTER, 0x0D, 0},
    {KEY_LEFTCTRL, 0xA2, 0},
    {KEY_A, 'A', 0},
    {KEY_S, 'S', 0},
    {KEY_D, 'D', 0},
    {KEY_F, 'F', 0},
    {KEY_G, 'G', 0},
    {KEY_H, 'H', 0},
    {KEY_J, 'J', 0},
    {KEY_K, 'K', 0},
    {KEY_L, 'L', 0},
    {KEY_SEMICOLON, 0xBA, 0},
    {KEY_APOSTROPHE, 0xDE, 0},
    {KEY_GRAVE, 0xC0, 0},
    {KEY_LEFTSHIFT, 0xA0, 0},
    {KEY_BACKSLASH, 0xDC, 0},
    {KEY_Z, 'Z', 0},
    {KEY_X, 'X', 0},
    {KEY_C, 'C', 0},
    {KEY_V, 'V', 0},
    {KEY_B, 'B', 0},
    {KEY_N, 'N', 0},
    {KEY_M, 'M', 0},
    {KEY_COMMA, 0xBC, 0},
    {KEY_DOT, 0xBE, 0},
    {KEY_SLASH, 0xBF, 0},
    {KEY_RIGHTSHIFT, 0xA1, 0},
    {KEY_KPASTERISK, 0x6A, 0},
    {KEY_LEFTALT, 0xA4, 0},
    {KEY_SPACE, 0x20, 0},
    {KEY_CAPSLOCK, 0x14, 0},
    {KEY_F1, 0x70, 0},
    {KEY_F2, 0x71, 0},
    {KEY_F3, 0x72, 0},
    {KEY_F4, 0x73, 0},
    {KEY_F5, 0x74, 0},
    {KEY_F6, 0x75, 0},
    {KEY_F7, 0x76, 0},
    {KEY_F8, 0x77, 0},
    {KEY_F9, 0x78, 0},
    {KEY_F10, 0x79, 0},
    {KEY_NUMLOCK, 0x90, 1},
    {KEY_SCROLLLOCK, 0x91, 0},
    {KEY_KP7, 0x67, 0},
    {KEY_KP8, 0x68, 0},
    {KEY_KP9, 0x69, 0},
    {KEY_KPMINUS, 0x6D, 0},
    {KEY_KP4, 0x64, 0},
    {KEY_KP5, 0x65, 0},
    {KEY_KP6, 0x66, 0},
    {KEY_KPPLUS, 0x6B, 0},
    {KEY_KP1, 0x61, 0},
    {KEY_KP2, 0x62, 0},
    {KEY_KP3, 0x63, 0},
    {KEY_KP0, 0x60, 0},
    {KEY_KPDOT, 0x6E, 0},
    {KEY_102ND, 0xE2, 0},
    {KEY_F11, 0x7A, 0},
    {KEY_F12, 0x7B, 0},
    {KEY_KPENTER, 0x0D, 1},
    {KEY_RIGHTCTRL, 0xA3, 1},
    {KEY_KPSLASH, 0x6F, 1},
    {KEY_SYSRQ, 0x2C, 1},
    {KEY_RIGHTALT, 0xA5, 1},
    {KEY_HOME, 0x24, 1},
    {KEY_UP, 0x26, 1},
    {KEY_PAGEUP, 0x21, 1},
    {KEY_LEFT, 0x25, 1},
    {KEY_RIGHT, 0x27, 1},
    {KEY_END, 0x23, 1},
    {KEY_DOWN, 0x28, 1},
    {KEY_PAGEDOWN, 0x22, 1},
    {KEY_INSERT, 0x2D, 1},
    {KEY_DELETE, 0x2E, 1},
    {KEY_MUTE, 0xAD, 1},
    {KEY_VOLUMEDOWN, 0xAE, 1},
    {KEY_VOLUMEUP, 0xAF, 1},
    {KEY_PAUSE, 0x13, 0},
    {KEY_KPCOMMA, 0x6C, 0},
    {KEY_LEFTMETA, 0x5B, 1},
    {KEY_RIGHTMETA, 0x5C, 1},
    {KEY_COMPOSE, 0x5D, 1},
    {KEY_STOP, 0xA9, 1},
    {KEY_HELP, 0x2F, 0},
    {KEY_CALC, 0xB7, 1},
    {KEY_FILE, 0xB6, 1},
    {KEY_MAIL, 0xB4, 1},
    {KEY_BOOKMARKS, 0xAB, 1},
    {KEY_BACK, 0xA6, 1},
    {KEY_FORWARD, 0xA7, 1},
    {KEY_NEXTSONG, 0xB0, 1},
    {KEY_PLAYPAUSE, 0xB3, 1},
    {KEY_PREVIOUSSONG, 0xB1, 1},
    {KEY_STOPCD, 0xB2, 1},
    {KEY_CONFIG, 0xB5, 1},
    {KEY_HOMEPAGE, 0xAC, 1},
    {KEY_REFRESH, 0xA8, 1},
    {KEY_F13, 0x7C, 0},
    {KEY_F14, 0x7D, 0},
    {KEY_F15, 0x7E, 0},
    {KEY_F16, 0x7F, 0},
    {KEY_F17, 0x80, 0},
    {KEY_F18, 0x81, 0},
    {KEY_F19, 0x82, 0},
    {KEY_F20, 0x83, 0},
    {KEY_F21, 0x84, 0},
    {KEY_F22, 0x85, 0},
    {KEY_F23, 0x86, 0},
    {KEY_F24, 0x87, 0},
    {KEY_PRINT, 0x2A, 0},
    {KEY_SEARCH, 0xAA, 1},
    {KEY_SELECT, 0x29, 0},
    // Other evdev names of the same keys (forward only; the pairs above win the inverse).
    {KEY_MENU, 0x5D, 1},
    {KEY_COMPUTER, 0xB6, 1},
    {KEY_MEDIA, 0xB5, 1},
    // Keypad keys while Num Lock is off: Windows reports the navigation keys without the
    // extended flag (inverse only; the forward direction takes the Num Lock state).
    {KEY_KP7, 0x24, 0},
    {KEY_KP8, 0x26, 0},
    {KEY_KP9, 0x21, 0},
    {KEY_KP4, 0x25, 0},
    {KEY_KP5, 0x0C, 0},
    {KEY_KP6, 0x27, 0},
    {KEY_KP1, 0x23, 0},
    {KEY_KP2, 0x28, 0},
    {KEY_KP3, 0x22, 0},
    {KEY_KP0, 0x2D, 0},
    {KEY_KPDOT, 0x2E, 0},
    {KEY_CLEAR, 0x0C, 0},
    // Generic modifiers found in stored records (inverse only).
    {KEY_LEFTSHIFT, 0x10, 0},
    {KEY_LEFTCTRL, 0x11, 0},
    {KEY_RIGHTCTRL, 0x11, 1},
    {KEY_LEFTALT, 0x12, 0},
    {KEY_RIGHTALT, 0x12, 1},
};

// The Num Lock off forms of the keypad keys.
constexpr KeyPair KeypadNavigation[] = {
    {KEY_KP7, 0x24, 0}, {KEY_KP8, 0x26, 0}, {KEY_KP9, 0x21, 0},   {KEY_KP4, 0x25, 0},
    {KEY_KP5, 0x0C, 0}, {KEY_KP6, 0x27, 0}, {KEY_KP1, 0x23, 0},   {KEY_KP2, 0x28, 0},
    {KEY_KP3, 0x22, 0}, {KEY_KP0, 0x2D, 0}, {KEY_KPDOT, 0x2E, 0},
};

int32_t NormalisedFlag(int32_t extended) {
    if (extended == KeyRowStandard) {
        return 0;
    }
    if (extended == KeyRowExtended) {
        return 1;
    }
    return extended;
}

bool ExtendedByNature(int32_t vkCode) {
    const auto* row = FindKeyRow(vkCode, 0);
    return row != nullptr && row->Extended == KeyRowExtended;
}

} // namespace

std::optional<TVirtualKey> EvdevToVirtualKey(uint16_t evdevCode, bool numLockOn) {
    if (!numLockOn) {
        for (const auto& pair : KeypadNavigation) {
            if (pair.evdev == evdevCode) {
                return TVirtualKey{pair.vk, pair.extended};
            }
        }
    }
    for (const auto& pair : Pairs) {
        if (pair.evdev == evdevCode) {
            return TVirtualKey{pair.vk, pair.extended};
        }
    }
    return std::nullopt;
}

std::optional<uint16_t> VirtualKeyToEvdev(int32_t vkCode, int32_t extended) {
    const int32_t flag = NormalisedFlag(extended);
    for (const auto& pair : Pairs) {
        if (pair.vk == vkCode && pair.extended == flag) {
            return pair.evdev;
        }
    }
    if (ExtendedByNature(vkCode)) {
        for (const auto& pair : Pairs) {
            if (pair.vk == vkCode) {
                return pair.evdev;
            }
        }
    }
    return std::nullopt;
}

} // namespace zrv
