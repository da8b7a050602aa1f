// Linux evdev key codes (linux/input-event-codes.h) and the Windows virtual-key codes with
// the extended flag that the stored records use, so keys captured on Linux are stored as
// the records expect.
#pragma once

#include <cstdint>
#include <optional>

namespace zrv {

struct TVirtualKey {
    uint16_t VKCode = 0;
    uint8_t Extended = 0; // 1 = extended key (the flag of a low-level key event)

    bool operator==(const TVirtualKey&) const = default;
};

// The virtual key of an evdev key code, or nothing for keys the records cannot carry.
// Keypad digits give VK_NUMPAD0..9 while Num Lock is on, and the non-extended navigation
// keys (VK_HOME, VK_UP, ...) while it is off, as Windows reports them.
std::optional<TVirtualKey> EvdevToVirtualKey(uint16_t evdevCode, bool numLockOn = true);

// The evdev key code of a virtual key. `extended` may be 0/1 or the selectors 224/225. Keys
// that are extended by nature (Windows keys, right-hand modifiers, media keys) are found with
// either flag; generic Shift/Ctrl/Alt give the left key (Ctrl/Alt: the right one when
// extended).
std::optional<uint16_t> VirtualKeyToEvdev(int32_t vkCode, int32_t extended);

} // namespace zrv
